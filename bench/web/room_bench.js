// The room's figures for `make bench-web`: the size of each QR code the
// join flow shows (bytes, and the QR version at level M in the densest
// modes, as the game draws it, in 8-bit mode and in base 32), and the
// times between phones, each its own Chromium process, on this machine's
// own network (browser.js lanInNamespace): the wires alone (from the host's
// accepting a scanned answer to an open channel on both phones, a line's
// round trip), then in the game (from the answer code on the host's camera
// to the guest seated; from a guest's tap on an animal to its stake at the
// host, which draws it on its next frame).
'use strict';

const path = require('path');
const { execFileSync } = require('child_process');
const { serve, launch, lanInNamespace, WEBRTC_FLAGS } = require('../../tools/web/browser.js');
const { SETTLE_MS, hostScript, guestScript, phone: gamePhone, join, toGuestScreen } = require('../../tools/web/room_phones.js');

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The version of the smallest QR code of `text` at level M (qrencode:
// densest modes unless `eightBit`).
function qrVersion(text, eightBit = false) {
  const rows = execFileSync('qrencode', ['-l', 'M', '-m', '0', '-t', 'ASCII', ...(eightBit ? ['-8'] : []), '-o', '-', text],
                            { encoding: 'utf8' }).split('\n').filter(Boolean).length;
  return (rows - 17) / 4;
}

// RFC 4648 base 32 without padding: what the codes would be in the other
// alphabet that QR's alphanumeric mode holds.
function toBase32(bytes) {
  const A = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let out = '', acc = 0, bits = 0;
  for (const b of bytes) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 5) { bits -= 5; out += A[(acc >> bits) & 31]; }
    acc &= (1 << bits) - 1;
  }
  return bits ? out + A[(acc << (5 - bits)) & 31] : out;
}

// A phone with room.js loaded on a blank page of the site, its wire 1 open.
async function phone(server) {
  const browser = await launch(WEBRTC_FLAGS);
  const page = await browser.newPage();
  await page.route('**/blank.html', (r) => r.fulfill({ contentType: 'text/html', body: '<!doctype html><html lang="en"></html>' }));
  await page.goto(server.url + 'blank.html');
  await page.evaluate(async () => {
    window.room = await import('./room.js');
    window.events = [];
    window.heard = null;  // told each report as it comes, when set
    room.open(1, (kind, link, text) => {
      events.push({ kind, link, text, at: performance.now() });
      if (window.heard) window.heard(kind, link, text);
    });
  });
  const next = async (kind, after) => {
    await page.waitForFunction(([k, n]) => events.filter((e) => e.kind === k).length > n, [kind, after]);
    return page.evaluate(([k, n]) => events.filter((e) => e.kind === k)[n], [kind, after]);
  };
  return { browser, page, next };
}

async function roomFigures(site, runs) {
  lanInNamespace();
  const server = await serve(site);
  const host = await phone(server);
  const guests = [];
  try {
    const opens = [], trips = [];
    let codes = null;
    for (let i = 0; i < runs; ++i) {
      const guest = await phone(server);
      guests.push(guest);
      await host.page.evaluate(() => room.offer(1));
      const offer = await host.next('JoinText', i);
      await guest.page.evaluate((t) => room.answer(1, t), offer.text);
      const answer = await guest.next('AnswerText', 0);
      codes = codes || { join: offer.text, answer: answer.text };
      const t0 = Date.now();
      await host.page.evaluate((t) => room.accept(1, t), answer.text);
      await Promise.all([host.next('Opened', i), guest.next('Opened', 0)]);
      opens.push(Date.now() - t0);
      // The guest echoes each line; the host times 20 round trips.
      await guest.page.evaluate(() => { window.heard = (kind, link, text) => kind === 'Line' && room.send(1, 0, text); });
      trips.push(await host.page.evaluate(async (link) => {
        const times = [];
        for (let n = 0; n < 21; ++n) {
          const t = performance.now();
          await new Promise((back) => {
            window.heard = (kind, l) => { if (kind === 'Line' && l === link) back(); };
            room.send(1, link, `{"n":${n}}`);
          });
          times.push(performance.now() - t);
        }
        window.heard = null;
        return times.sort((a, b) => a - b)[10];
      }, offer.link));
    }
    console.log(`\nroom, ${runs} guests joined one host (each phone its own chromium), on this machine's own network`);
    for (const [name, text] of Object.entries(codes)) {
      const prefix = name === 'join' ? 'BAUCUA1 JOIN ' : 'BAUCUA1 ANSWER ';
      const base32 = prefix + toBase32(await host.page.evaluate((t) => Array.from(room.fromBase45(t)), text.slice(prefix.length)));
      console.log(`${(name + ' code').padEnd(30)} ${String(text.length).padStart(5)} bytes (${text.length - prefix.length} ` +
                  `after the prefix): QR version ${qrVersion(text)} at level M as drawn, ${qrVersion(text, true)} in 8-bit mode; ` +
                  `in base 32 ${base32.length} bytes, version ${qrVersion(base32)}`);
    }
    console.log(`${'answer accepted to open'.padEnd(30)} ${median(opens).toFixed(0).padStart(5)} ms (median; ${opens.join(', ')})`);
    console.log(`${'line round trip'.padEnd(30)} ${median(trips).toFixed(2).padStart(5)} ms (median of each guest's median)`);
  } finally {
    for (const p of [host, ...guests]) await p.browser.close();
  }
  try {
    await gameFigures(server, path.join(site, '..', 'room-bench'));
  } finally {
    await server.close();
  }
}

const GAME_GUESTS = 3;
const TAPS = 10;  // stakes timed per guest

// The game's own figures, host and GAME_GUESTS guests as in the room test.
async function gameFigures(server, workDir) {
  require('fs').mkdirSync(workDir, { recursive: true });
  const browsers = [];
  const start = async (name, script) => {
    const b = await launch([...WEBRTC_FLAGS, '--use-fake-ui-for-media-stream']);
    browsers.push(b);
    const p = await gamePhone(b, server, name, script, workDir);
    await p.open();
    return p;
  };
  try {
    const host = await start('host', hostScript);
    const guests = [];
    for (let i = 0; i < GAME_GUESTS; ++i) guests.push(await start(`guest ${i + 1}`, guestScript));
    await host.tap('play', SETTLE_MS);
    await host.tap('play', SETTLE_MS);
    await host.tap('room', SETTLE_MS);
    const seated = [];
    let codes = null;
    for (const g of guests) {
      await toGuestScreen(g);
      const shownCodes = await join(host, g);
      codes = codes || shownCodes;
      const shown = await host.page.evaluate(() => window.testCamera.shownAt);
      seated.push(await g.page.evaluate(() => window.testHeard.find((h) => h.t === 'seated').at) - shown);
    }
    await host.tap('room', SETTLE_MS);
    const stakes = [];
    for (const g of guests) {
      await g.tap('guestChip10', 200);
      for (let n = 0; n < TAPS; ++n) {
        const heard = await host.page.evaluate(() => window.testHeard.filter((h) => h.t === 'stake').length);
        const c = (await g.controls()).guestBetCua;
        const t0 = Date.now();
        await g.page.touchscreen.tap(c.x, c.y);
        await host.page.waitForFunction((n) => window.testHeard.filter((h) => h.t === 'stake').length > n, heard);
        stakes.push(await host.page.evaluate(() => window.testHeard.filter((h) => h.t === 'stake').pop().at) - t0);
      }
    }
    console.log(`in the game: ${GAME_GUESTS} guests, ${TAPS} stakes each (a page with the camera allowed offers every address)`);
    for (const [name, text] of [['join', codes.offer], ['answer', codes.answer]])
      console.log(`${(name + ' code as shown').padEnd(30)} ${String(text.length).padStart(5)} bytes: QR version ${qrVersion(text)} at level M`);
    console.log(`${'answer on camera to seated'.padEnd(30)} ${median(seated).toFixed(0).padStart(5)} ms (median; ${seated.join(', ')}; ` +
                'the camera is read 5 times a second)');
    console.log(`${'tap on an animal to the host'.padEnd(30)} ${median(stakes).toFixed(0).padStart(5)} ms (median; ` +
                `${Math.min(...stakes)} to ${Math.max(...stakes)}; the host draws it on its next frame)`);
  } finally {
    for (const b of browsers) await b.close();
  }
}

module.exports = { roomFigures };
