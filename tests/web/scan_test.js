// The camera's QR scanner in a real browser: Chromium's fake camera plays a
// file made from QR codes of known texts, and the page's
// Module.baucuaScan reads them. Checks that the first visit fetches none of
// the scanner, that each text arrives once and exactly, that the picture
// sits where it was asked and stop() releases the camera, that a new start
// reads again (offline, from the service worker's copy), and that a refused
// camera and an insecure page report their kinds. Run it isolated: the
// browsers get only loopback.
//   tools/web/run-node.sh --isolated tests/web/scan_test.js [SITE_DIR]
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve, launch, phoneContext, firstFrameMs } = require('../../tools/web/browser.js');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
const workDir = path.join(path.dirname(site), 'scan-test');
const SCANNER_FILES = ['scan.js', 'qr_reader.js', 'qr_reader.wasm'];
// A check view's QR text and one with Vietnamese letters and a line feed:
// both must come back byte for byte.
const TEXTS = [
  'BAUCUA1 C=45cd5e1f0a3b2c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f708192a3b4c5 K=3 ' +
    'S=e1f8a0b1c2d3e4f5061728394a5b6c7d8e9fa0b1c2d3e4f5061728394a5b6c7d P=bmFtOjE F=251',
  'Tết 2027 — Bầu Cua Tôm Cá\nGà Nai',
];
const FRAME = { width: 640, height: 480, rate: 10 };
const SECONDS_EACH = 1;         // each code shows this long, then the next; the file loops
const VIEWFINDER = { x: 20, y: 120, width: 350, height: 300 };  // CSS pixels
const READ_MS = 20000;          // how long the codes may take to arrive

let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) ++passes;
  else ++failures;
}

// The dark modules of `text`'s QR code (8-bit mode), from Debian's qrencode:
// rows of booleans, quiet zone included.
function qrModules(text) {
  const ascii = execFileSync('qrencode', ['-t', 'ASCII', '-m', '4', '-8', '-o', '-', text], { encoding: 'utf8' });
  return ascii.split('\n').filter((l) => l.length).map((l) => Array.from({ length: l.length / 2 }, (_, i) => l[2 * i] === '#'));
}

// A Y4M video (4:2:0, full range, grey) showing each code in turn for
// SECONDS_EACH, centred on a white page as large as fits with a margin.
function writeY4m(file, texts) {
  const { width, height, rate } = FRAME;
  const header = Buffer.from(`YUV4MPEG2 W${width} H${height} F${rate}:1 Ip A1:1 C420jpeg\n`);
  const chroma = Buffer.alloc(width * height / 2, 128);
  const parts = [header];
  for (const text of texts) {
    const modules = qrModules(text);
    const n = modules.length;
    const unit = Math.floor(Math.min(width, height) * 0.9 / n);
    const x0 = Math.floor((width - n * unit) / 2), y0 = Math.floor((height - n * unit) / 2);
    const luma = Buffer.alloc(width * height, 255);
    for (let y = 0; y < n * unit; ++y)
      for (let x = 0; x < n * unit; ++x)
        if (modules[Math.floor(y / unit)][Math.floor(x / unit)]) luma[(y0 + y) * width + x0 + x] = 0;
    for (let f = 0; f < rate * SECONDS_EACH; ++f) parts.push(Buffer.from('FRAME\n'), luma, chroma);
  }
  fs.writeFileSync(file, Buffer.concat(parts));
}

// Records every getUserMedia stream so the test can see whether stop()
// ended its tracks.
function recordStreams() {
  window.scanStreams = [];
  const original = navigator.mediaDevices && navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
  if (original) {
    navigator.mediaDevices.getUserMedia = (c) => original(c).then((s) => { window.scanStreams.push(s); return s; });
  }
}

// Starts a scan from the page; what it reports lands in window.scanTexts
// and window.scanErrors.
function startScan(page, rect) {
  return page.evaluate((r) => {
    window.scanTexts = window.scanTexts || [];
    window.scanErrors = window.scanErrors || [];
    Module.baucuaScan.start(r, (t) => window.scanTexts.push(t), (kind) => window.scanErrors.push(kind));
  }, rect);
}

async function texts(page, count) {
  await page.waitForFunction((n) => (window.scanTexts || []).length >= n, count, { timeout: READ_MS, polling: 50 });
  return page.evaluate(() => window.scanTexts);
}

const sameSet = (a, b) => a.length === b.length && [...a].sort().every((x, i) => x === [...b].sort()[i]);
const served = (server) => SCANNER_FILES.filter((f) => server.requests[f]);

// A browser with a QR detector of its own (a stand-in that names what it
// was shown): its answer is used, and our reader is never fetched.
function fakeDetector() {
  window.BarcodeDetector = class {
    static async getSupportedFormats() { return ['qr_code', 'ean_13']; }
    constructor(options) { window.detectorFormats = options.formats; }
    async detect(source) { return source.videoWidth > 0 ? [{ rawValue: `detector ${source.videoWidth}` }] : []; }
  };
}

async function scanWithDetector(browser, server) {
  const context = await phoneContext(browser);
  await context.addInitScript(fakeDetector);
  const page = await context.newPage();
  const readerBefore = server.requests['qr_reader.wasm'] || 0;
  try {
    await page.goto(server.url);
    await firstFrameMs(page);
    await startScan(page, VIEWFINDER);
    const read = await texts(page, 1);
    await page.waitForTimeout(1000);
    await page.evaluate(() => Module.baucuaScan.stop());
    const formats = await page.evaluate(() => window.detectorFormats);
    check(JSON.stringify(await page.evaluate(() => window.scanTexts)) === `["detector ${FRAME.width}"]` &&
          JSON.stringify(formats) === '["qr_code"]', `the browser's own QR detector reads where there is one (${read})`);
    check((server.requests['qr_reader.wasm'] || 0) === readerBefore, 'with a detector, our reader is never fetched');
  } finally {
    await context.close();
  }
}

// The camera that shows the codes: first visit, reading, moving, stopping,
// starting again offline.
async function scanWithCamera(server, video) {
  const browser = await launch(['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
                                `--use-file-for-fake-video-capture=${video}`]);
  const context = await phoneContext(browser);
  await context.addInitScript(recordStreams);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  try {
    await page.goto(server.url);
    await firstFrameMs(page);
    const active = await page.evaluate((ms) => Promise.race([navigator.serviceWorker.ready.then(() => true),
                                                         new Promise((done) => setTimeout(() => done(false), ms))]), 15000);
    if (!active) throw new Error('no service worker active 15 s after the first frame');
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 10000 });
    await page.waitForTimeout(1000);
    check(served(server).length === 0, `the first visit fetches none of the scanner (${served(server).join(', ') || 'none'})`);
    check(await page.evaluate(() => !('BarcodeDetector' in window)), 'this browser has no BarcodeDetector: our own reader reads');

    await startScan(page, VIEWFINDER);
    const read = await texts(page, TEXTS.length);
    await page.waitForTimeout(SECONDS_EACH * TEXTS.length * 1000 * 1.5);  // the file has looped since
    const after = await page.evaluate(() => window.scanTexts);
    check(sameSet(read, TEXTS), `each code's text arrives exactly (${JSON.stringify(read)})`);
    check(after.length === TEXTS.length, `each text arrives once, however often the camera shows it (${after.length} texts)`);
    check(SCANNER_FILES.every((f) => server.requests[f] === 1), `the first scan fetches the scanner once (${served(server).join(', ')})`);
    const box = await page.evaluate(() => {
      const r = document.querySelector('video').getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    check(JSON.stringify(box) === JSON.stringify(VIEWFINDER), `the camera's picture shows where asked (${JSON.stringify(box)})`);

    const moved = { x: 10, y: 40, width: 200, height: 150 };
    await startScan(page, moved);
    const movedBox = await page.evaluate(() => document.querySelector('video').getBoundingClientRect().toJSON());
    check(movedBox.x === moved.x && movedBox.y === moved.y && movedBox.width === moved.width &&
          (await page.evaluate(() => window.scanStreams.length)) === 1,
          'a start while scanning moves the picture and keeps the same camera');

    await page.evaluate(() => Module.baucuaScan.stop());
    await page.waitForTimeout(300);
    check(await page.evaluate(() => !document.querySelector('video') &&
                              window.scanStreams.every((s) => s.getTracks().every((t) => t.readyState === 'ended'))),
          'stop() removes the picture and releases the camera');

    await scanWithDetector(browser, server);

    // A new start reads the codes again, with no network: the service
    // worker kept the scanner when it was first fetched.
    await server.close();
    await context.setOffline(true);
    await page.reload();
    await firstFrameMs(page);
    await startScan(page, VIEWFINDER);
    const again = await texts(page, 1);
    check(TEXTS.includes(again[0]), 'offline after a first scan, a new start reads again (service worker)');
    await page.evaluate(() => Module.baucuaScan.stop());
    check((await page.evaluate(() => window.scanErrors)).length === 0, 'no scan error with a camera');
  } finally {
    check(errors.length === 0, `no error in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await browser.close();
  }
}

async function errorKind(page, url) {
  await page.goto(url);
  await firstFrameMs(page);
  await startScan(page, VIEWFINDER);
  await page.waitForFunction(() => window.scanErrors.length > 0, null, { timeout: READ_MS, polling: 50 });
  await page.waitForTimeout(300);
  return page.evaluate(() => ({ errors: window.scanErrors, texts: window.scanTexts,
                                video: Boolean(document.querySelector('video')) }));
}

// A camera refused by the player (no permission given), and a page that is
// not on a secure origin.
async function scanRefused(server, video) {
  const browser = await launch(['--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${video}`,
                                '--host-resolver-rules=MAP baucua.test 127.0.0.1']);
  try {
    const context = await phoneContext(browser);
    const denied = await errorKind(await context.newPage(), server.url);
    check(JSON.stringify(denied.errors) === '["denied"]' && denied.texts.length === 0 && !denied.video,
          `a refused camera reports "denied", reads nothing and leaves no picture (${JSON.stringify(denied)})`);
    const insecure = await errorKind(await context.newPage(), server.url.replace('localhost', 'baucua.test'));
    check(JSON.stringify(insecure.errors) === '["insecure"]' && !insecure.video,
          `a page on plain http reports "insecure" (${JSON.stringify(insecure)})`);
  } finally {
    await browser.close();
  }
}

async function main() {
  fs.mkdirSync(workDir, { recursive: true });
  const video = path.join(workDir, 'codes.y4m');
  writeY4m(video, TEXTS);
  try {
    const first = await serve(site);
    await scanWithCamera(first, video);
    const second = await serve(site);
    try {
      await scanRefused(second, video);
    } finally {
      await second.close();
    }
  } catch (e) {
    check(false, `the run went through (${e.message.split('\n')[0]})`);
  }
  console.log(`scan: ${passes} passed, ${failures} failed`);
  if (failures) {
    console.log(`baucua: ${failures} scanner check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(`baucua: the scanner test could not run (${e.message})`);
  process.exit(1);
});
