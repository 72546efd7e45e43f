// A phone that watches a table, in real browsers: browser A plays rounds
// at the table and the test takes screenshots of its check view's two QR
// codes; browser B's camera is Chromium's fake capture playing a video
// made from those screenshots (and from codes the test tampers with), and
// its watch view ("Xem bàn") must show a verdict for each round: verified
// in green, an alarm in red for a changed face, a seed from another chain
// and a commitment that shares the 8-digit table code, and a skipped round
// as not scanned in grey. Also checks that neither first visit fetches the
// scanner, that only the watch view does, and that a reload keeps the
// verdicts. Run it isolated: the browsers get only loopback.
//   tools/web/run-node.sh --isolated tests/web/watch_test.js [SITE_DIR]
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve, launch, phoneContext, firstFrameMs } = require('../../tools/web/browser.js');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
const workDir = path.join(path.dirname(site), 'watch-test');
const SCANNER_FILES = ['scan.js', 'qr_reader.js', 'qr_reader.wasm'];
const VIEW = { width: 360, height: 640 };  // the smallest phone the game is laid out for
const FRAME = { width: 640, height: 480, rate: 10 };
const SECONDS_EACH = 1.5;  // each code shows this long; the table's first, twice as long
const SETTLE_MS = 1200;    // longer than any move the bowl makes
const READ_MS = 40000;     // how long the watch view may take to show every verdict

// The world (10.8 x 19.2 units, y up, centred) in CSS pixels of VIEW.
const unit = Math.min(VIEW.width / 10.8, VIEW.height / 19.2);
const toCss = (x, y) => ({ x: VIEW.width / 2 + x * unit, y: VIEW.height / 2 - y * unit });
const area = (x, y, w, h) => {
  const c = toCss(x - w / 2, y + h / 2);
  return { x: c.x, y: c.y, width: w * unit, height: h * unit };
};
// Where things are, in world units (app/scenes/menu_scene.cpp, fair_view.cpp, watch_scene.cpp).
const MENU_PLAY = [0, 0.5];
const MENU_WATCH = [0, -3.5];
const TABLE_OPEN = [0, 0.55];
const TABLE_CHECK = [2.7, 8.75];
const TABLE_QR = area(-2.95, 2.9, 4.4, 4.4);
const ROUND_QR = area(2.25, 2.2, 5.8, 5.8);
const WATCH_ROW = (i) => area(0, -1.5 - 0.4 * i, 9.6, 0.4);  // the latest round first
// The colours of a row's words (app/scenes/watch_view.cpp).
const COLOURS = { verified: [0x8b, 0xe0, 0x8b], alarm: [0xff, 0x5a, 0x4f], notScanned: [0xb8, 0xaa, 0xa0] };

let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) ++passes;
  else ++failures;
}

const served = (server) => SCANNER_FILES.filter((f) => server.requests[f]);

// A page of its own that turns PNGs into the grey frames of the video and
// counts a row's pixels of each verdict's colour.
async function picturePage(browser) {
  const page = await browser.newPage();
  await page.setContent(`<script>
    async function image(png) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      return img;
    }
    // The luma of a W x H white frame with the picture scaled to fit 90% of
    // its height, centred, without smoothing; base 64.
    async function frame(png, w, h) {
      const img = await image(png);
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d', { willReadFrequently: true });
      g.fillStyle = '#fff';
      g.fillRect(0, 0, w, h);
      g.imageSmoothingEnabled = false;
      const side = Math.floor(h * 0.9);
      g.drawImage(img, (w - side) / 2, (h - side) / 2, side, side * img.height / img.width);
      const d = g.getImageData(0, 0, w, h).data;
      const luma = new Uint8Array(w * h);
      for (let i = 0; i < luma.length; ++i)
        luma[i] = Math.round(0.299 * d[4 * i] + 0.587 * d[4 * i + 1] + 0.114 * d[4 * i + 2]);
      let s = '';
      for (let i = 0; i < luma.length; i += 8192) s += String.fromCharCode(...luma.subarray(i, i + 8192));
      return btoa(s);
    }
    // How many pixels are near each colour.
    async function colours(png, named) {
      const img = await image(png);
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d', { willReadFrequently: true });
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const counts = {};
      for (const [name, [r, gr, b]] of Object.entries(named)) {
        let n = 0;
        for (let i = 0; i < d.length; i += 4)
          if (Math.abs(d[i] - r) < 30 && Math.abs(d[i + 1] - gr) < 30 && Math.abs(d[i + 2] - b) < 30) ++n;
        counts[name] = n;
      }
      return counts;
    }
  </script>`);
  return {
    frame: async (png) => Buffer.from(await page.evaluate(([p, w, h]) => frame(p, w, h),
                                                          [png.toString('base64'), FRAME.width, FRAME.height]), 'base64'),
    verdict: async (png) => {
      const counts = await page.evaluate(([p, c]) => colours(p, c), [png.toString('base64'), COLOURS]);
      const [best, n] = Object.entries(counts).sort((a, b) => b[1] - a[1])[0];
      return n > 15 ? best : 'none';
    },
  };
}

// The text of a QR code in a PNG (zbarimg, Debian's zbar-tools).
function readQr(png) {
  const file = path.join(workDir, 'read.png');
  fs.writeFileSync(file, png);
  return execFileSync('zbarimg', ['--quiet', '--raw', file], { encoding: 'utf8' }).trim();
}

// The QR code of `text` as a PNG, as the game draws it (qrencode, level M).
const qrPng = (text) => execFileSync('qrencode', ['-t', 'PNG', '-l', 'M', '-s', '6', '-m', '4', '-8', '-o', '-', text]);

// Browser A plays rounds 1..rounds on "20192020"; resolves to the table's QR
// (a PNG of the check view's left code) and each round's (the right one).
async function playTable(browser, server, rounds) {
  const context = await phoneContext(browser, { viewport: VIEW, deviceScaleFactor: 2 });
  const page = await context.newPage();
  const tap = async ([x, y]) => {
    const c = toCss(x, y);
    await page.touchscreen.tap(c.x, c.y);
    await page.waitForTimeout(SETTLE_MS);
  };
  try {
    await page.goto(server.url);
    await firstFrameMs(page);
    await page.waitForTimeout(SETTLE_MS);
    await tap(MENU_PLAY);
    const shots = { rounds: [] };
    for (let k = 1; k <= rounds; ++k) {
      if (k > 1) await tap(TABLE_OPEN);  // the bowl closes: round k is drawn
      await tap(TABLE_OPEN);             // and opens on it
      await tap(TABLE_CHECK);
      if (k === 1) shots.table = await page.screenshot({ clip: TABLE_QR });
      shots.rounds.push(await page.screenshot({ clip: ROUND_QR }));
      await tap(TABLE_CHECK);
    }
    check(served(server).length === 0, `the table's phone never fetches the scanner (${served(server).join(', ') || 'none'})`);
    return shots;
  } finally {
    await context.close();
  }
}

// A Y4M video (4:2:0, grey) of the frames in turn, the first twice as long.
function writeY4m(file, frames) {
  const { width, height, rate } = FRAME;
  const parts = [Buffer.from(`YUV4MPEG2 W${width} H${height} F${rate}:1 Ip A1:1 C420jpeg\n`)];
  const chroma = Buffer.alloc(width * height / 2, 128);
  frames.forEach((luma, i) => {
    for (let f = 0; f < rate * SECONDS_EACH * (i === 0 ? 2 : 1); ++f) parts.push(Buffer.from('FRAME\n'), luma, chroma);
  });
  fs.writeFileSync(file, Buffer.concat(parts));
}

// Round texts tampered with, from round `last`'s genuine text: round
// `last` with a changed face, then as rounds last + 1 and last + 2 a seed
// from another chain and a commitment that shares the table code.
// Each with the faces that follow from its seed, player seed and round, so
// that the one thing changed is what raises the alarm.
function tampered(genuine, last) {
  const fields = Object.fromEntries(genuine.split(' ').slice(1).map((f) => [f.slice(0, 1), f.slice(2)]));
  const text = (c, k, s, p, f) => `BAUCUA1 C=${c} K=${k} S=${s} P=${p} F=${f}`;
  const faces = fields.F.split('');
  faces[0] = String((Number(faces[0]) + 1) % 6);
  const otherSeed = crypto.createHash('sha256').update('another chain').digest('hex');
  const sameCode = fields.C.slice(0, 8) + (fields.C.slice(8, 9) === '0' ? '1' : '0') + fields.C.slice(9);
  return [
    { what: 'a changed face', text: text(fields.C, last, fields.S, fields.P, faces.join('')) },
    { what: 'a seed from another chain', text: text(fields.C, last + 1, otherSeed, fields.P, facesOf(otherSeed, fields.P, last + 1)) },
    { what: 'a commitment sharing the 8-digit table code',
      text: text(sameCode, last + 2, fields.S, fields.P, facesOf(fields.S, fields.P, last + 2)) },
  ];
}

// The three faces of round k from seed (hex) and player seed (base64url):
// HMAC-SHA256(seed, P ":" k), bytes below 252 mod 6, the first three
// (further blocks with ":1", ":2", ... when too few).
function facesOf(seedHex, p64, k) {
  const message = Buffer.concat([Buffer.from(p64, 'base64url'), Buffer.from(`:${k}`)]);
  const faces = [];
  for (let n = 0; faces.length < 3; ++n) {
    const m = n === 0 ? message : Buffer.concat([message, Buffer.from(`:${n}`)]);
    for (const b of crypto.createHmac('sha256', Buffer.from(seedHex, 'hex')).update(m).digest())
      if (b < 252 && faces.length < 3) faces.push(b % 6);
  }
  return faces.join('');
}

// Browser B opens the watch view with the fake camera; resolves when every
// expected row shows its verdict, then reloads and looks again.
async function watchTable(server, video, pictures, expected) {
  const browser = await launch(['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
                                `--use-file-for-fake-video-capture=${video}`]);
  const context = await phoneContext(browser, { viewport: VIEW, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const before = { ...server.requests };
  const rows = async () => {
    const seen = [];
    for (let i = 0; i < expected.length; ++i) seen.push(await pictures.verdict(await page.screenshot({ clip: WATCH_ROW(i) })));
    return seen;
  };
  const waitForRows = async () => {
    const end = Date.now() + READ_MS;
    let seen = [];
    while (Date.now() < end) {
      seen = await rows();
      if (JSON.stringify(seen) === JSON.stringify(expected)) break;
      await page.waitForTimeout(500);
    }
    return seen;
  };
  try {
    await page.goto(server.url);
    await firstFrameMs(page);
    await page.waitForTimeout(SETTLE_MS);
    check(SCANNER_FILES.every((f) => !server.requests[f] || server.requests[f] === before[f]),
          'the watching phone\'s first visit fetches none of the scanner');
    const c = toCss(...MENU_WATCH);
    await page.touchscreen.tap(c.x, c.y);
    const seen = await waitForRows();
    check(JSON.stringify(seen) === JSON.stringify(expected),
          `each round shows its verdict, latest first (${JSON.stringify(seen)})`);
    check(SCANNER_FILES.every((f) => server.requests[f] > (before[f] || 0)), 'the watch view fetches the scanner');
    fs.writeFileSync(path.join(workDir, `watch-${VIEW.width}x${VIEW.height}.png`), await page.screenshot());
    await page.waitForTimeout(2000);  // the saved folder is written back within a second of a change

    await page.reload();
    await firstFrameMs(page);
    await page.waitForTimeout(SETTLE_MS);
    await page.touchscreen.tap(c.x, c.y);
    await page.waitForTimeout(2 * SETTLE_MS);
    const kept = await rows();
    check(JSON.stringify(kept) === JSON.stringify(expected), `a reload keeps every verdict (${JSON.stringify(kept)})`);
  } finally {
    check(errors.length === 0, `no error in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await browser.close();
  }
}

async function main() {
  fs.mkdirSync(workDir, { recursive: true });
  const server = await serve(site);
  try {
    const table = await launch();
    const pictures = await picturePage(table);
    const shots = await playTable(table, server, 5);
    const texts = [readQr(shots.table), ...shots.rounds.map(readQr)];
    check(texts[0].startsWith('BAUCUA1 TABLE ') && texts.slice(1).every((t, i) => t.includes(` K=${i + 1} `)),
          'the screenshots of the check view read as the table\'s code and each round\'s');
    const bad = tampered(texts[5], 5);
    // Round 3 is skipped; rounds 5, 6 and 7 are tampered with.
    const frames = [shots.table, shots.rounds[0], shots.rounds[1], shots.rounds[3], ...bad.map((b) => qrPng(b.text))];
    const video = path.join(workDir, 'table.y4m');
    writeY4m(video, await Promise.all(frames.map((f) => pictures.frame(f))));
    for (const b of bad) console.log(`     tampered: ${b.what}`);
    // Rows latest first: 7, 6, 5 alarms; 4 verified; 3 not scanned; 2, 1 verified.
    await watchTable(server, video, pictures, ['alarm', 'alarm', 'alarm', 'verified', 'notScanned', 'verified', 'verified']);
    await table.close();
  } catch (e) {
    check(false, `the run went through (${e.message.split('\n')[0]})`);
  } finally {
    await server.close();
  }
  console.log(`watch: ${passes} passed, ${failures} failed`);
  if (failures) {
    console.log(`baucua: ${failures} watch check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(`baucua: the watch test could not run (${e.message})`);
  process.exit(1);
});
