// Phones of a room for the browser tests and the benchmark: each a page of
// its own Chromium with the test's camera (room_camera.js), found and
// tapped by the page's button layer, with the join flow's codes read from
// screenshots (zbarimg, Debian's zbar-tools) and painted on the other
// phone's camera.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { phoneContext, firstFrameMs } = require('./browser.js');
const { cameraScript } = require('./room_camera.js');

const VIEW = { width: 390, height: 844 };
const SETTLE_MS = 1200;  // longer than any move the bowl makes
const WAIT_MS = 20000;   // for anything the phones do between them
const ANIMALS = ['Bau', 'Cua', 'Tom', 'Ca', 'Ga', 'Nai'];
// The world (10.8 x 19.2 units, y up, centred) in CSS pixels of VIEW.
const unit = Math.min(VIEW.width / 10.8, VIEW.height / 19.2);
const toCss = (x, y) => ({ x: VIEW.width / 2 + x * unit, y: VIEW.height / 2 - y * unit });
const area = (x, y, w, h) => {
  const c = toCss(x - w / 2, y + h / 2);
  return { x: c.x, y: c.y, width: w * unit, height: h * unit };
};
// Where the codes are drawn (app/scenes/room_host_view.cpp, room_guest_scene.cpp).
const HOST_QR = area(0, 4.85, 6.6, 6.6);
const GUEST_QR = area(0, 2.75, 7.1, 7.1);

// The host's page: the opens it sends recorded (window.testSent), an
// open's first face flipped while window.testFlip is set, and the time
// (Date.now) each line it receives came, by its kind (window.testHeard).
function hostScript() {
  window.testSent = [];
  window.testHeard = [];
  const send = RTCDataChannel.prototype.send;
  RTCDataChannel.prototype.send = function (data) {
    if (typeof data === 'string' && data.includes('"t":"open"')) {
      const m = JSON.parse(data);
      if (window.testFlip) {
        m.faces[0] = (m.faces[0] + 1) % 6;
        data = JSON.stringify(m);
      }
      window.testSent.push(m);
    }
    return send.call(this, data);
  };
  const create = RTCPeerConnection.prototype.createDataChannel;
  RTCPeerConnection.prototype.createDataChannel = function (...args) {
    const channel = create.apply(this, args);
    channel.addEventListener('message', (m) => {
      try { window.testHeard.push({ t: JSON.parse(m.data).t, at: Date.now() }); } catch (e) { /* not a message */ }
    });
    return channel;
  };
}

// A guest's page: the opens it receives (window.testOpens), and the time
// each line came, by its kind (window.testHeard).
function guestScript() {
  window.testOpens = [];
  window.testHeard = [];
  const Connection = window.RTCPeerConnection;
  window.RTCPeerConnection = function (...args) {
    const pc = new Connection(...args);
    pc.addEventListener('datachannel', (e) => e.channel.addEventListener('message', (m) => {
      if (typeof m.data !== 'string') return;
      const message = JSON.parse(m.data);
      window.testHeard.push({ t: message.t, at: Date.now() });
      if (message.t === 'open') window.testOpens.push(message);
    }));
    return pc;
  };
  window.RTCPeerConnection.prototype = Connection.prototype;
}

// The text of the QR code in a PNG, or '' (zbarimg, Debian's zbar-tools).
function readQr(png, workDir) {
  const file = path.join(workDir, 'read.png');
  fs.writeFileSync(file, png);
  try {
    return execFileSync('zbarimg', ['--quiet', '--raw', file], { encoding: 'utf8' }).trim();
  } catch (e) {
    return '';
  }
}

// `workDir` holds the screenshots being read.
async function phone(browser, server, name, script, workDir) {
  const context = await phoneContext(browser, { viewport: VIEW, deviceScaleFactor: 1, locale: 'en-US' });
  await context.addInitScript(cameraScript);
  if (script) await context.addInitScript(script);
  const p = { name, context, errors: [], log: [] };
  p.open = async () => {
    p.page = await context.newPage();
    p.page.on('pageerror', (e) => p.errors.push(String(e)));
    p.page.on('console', (m) => {
      if (m.type() === 'error') p.errors.push(m.text());
      else if (/baucua|room/.test(m.text())) p.log.push(m.text());
    });
    await p.page.goto(server.url);
    await firstFrameMs(p.page);
    await p.page.waitForTimeout(SETTLE_MS);
  };
  // The shown controls: { control: { words, x, y } } (CSS pixels of the centre).
  p.controls = () => p.page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#controls button')].map((b) => {
    const r = b.getBoundingClientRect();
    return [b.dataset.control, { words: b.getAttribute('aria-label'), x: r.x + r.width / 2, y: r.y + r.height / 2 }];
  })));
  p.waitFor = async (what, test) => {
    const end = Date.now() + WAIT_MS;
    for (;;) {
      const c = await p.controls();
      if (test(c)) return c;
      if (Date.now() > end) throw new Error(`${name}: no ${what} after ${WAIT_MS} ms`);
      await p.page.waitForTimeout(100);
    }
  };
  p.tap = async (control, settle = 300) => {
    const c = await p.waitFor(`control ${control}`, (all) => all[control]);
    await p.page.touchscreen.tap(c[control].x, c[control].y);
    await p.page.waitForTimeout(settle);
  };
  // Resolves to the text of the QR code in `clip` once it starts with `prefix`.
  p.qr = async (clip, prefix) => {
    const end = Date.now() + WAIT_MS;
    for (;;) {
      const png = await p.page.screenshot({ clip });
      const text = readQr(png, workDir);
      if (text.startsWith(prefix)) return { png, text };
      if (Date.now() > end) throw new Error(`${name}: no ${prefix.trim()} code on screen after ${WAIT_MS} ms`);
      await p.page.waitForTimeout(200);
    }
  };
  p.show = (png) => p.page.evaluate((b) => window.testCamera.show(b), png.toString('base64'));
  return p;
}

// The host's seats as its board's buttons name them: [{ name, balance }].
const seats = (controls) => Object.entries(controls).filter(([k]) => /^seat\d$/.test(k)).sort()
  .map(([, v]) => { const m = /^(.*), ([\d.,]+) left$/.exec(v.words); return m ? { name: m[1], balance: chips(m[2]) } : { words: v.words }; });
const chips = (text) => Number(text.replace(/[.,]/g, ''));  // "1.000" is a thousand
const cellTotal = (controls, animal) => chips((/total ([\d.,]+)/.exec(controls[`bet${animal}`].words) || [0, '0'])[1]);

// Guest g joins the host's room: the join code to g's camera, g's answer
// to the host's camera; resolves once g's screen shows its animals to
// stake on (it is seated).
async function join(host, g, timing) {
  const offer = await host.qr(HOST_QR, 'BAUCUA1 JOIN ');
  await g.show(offer.png);
  const t0 = Date.now();
  const answer = await g.qr(GUEST_QR, 'BAUCUA1 ANSWER ');
  await host.show(answer.png);
  const t1 = Date.now();
  await g.waitFor('its seat', (all) => all.guestBetBau);
  if (timing) timing.push({ scanToAnswer: t1 - t0, answerToSeated: Date.now() - t1 });
  return { offer: offer.text, answer: answer.text };
}

// The guest's screen from the menu: Watch, then Join a room.
async function toGuestScreen(g) {
  await g.tap('watch', 800);
  await g.tap('joinRoom', 800);
}


module.exports = { VIEW, ANIMALS, SETTLE_MS, WAIT_MS, area, hostScript, guestScript, readQr, phone, seats, cellTotal, chips,
                   join, toGuestScreen, HOST_QR, GUEST_QR };
