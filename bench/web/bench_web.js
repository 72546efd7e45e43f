// The site's first download, first frame and frame rate at a phone viewport
// in headless chromium, next to a bare SDL2 page (one window, one texture)
// built the same way and measured in the same run, as ratios to it.
//   tools/web/run-node.sh bench/web/bench_web.js [RUNS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { PHONE, serve, launch, phoneContext, firstFrameMs } = require('../../tools/web/browser.js');

const root = path.join(__dirname, '../../build-web');
const runs = Number(process.argv[2] || 5);
const SLIDE_MS = 500;  // the bowl's slide off the plate

const unit = Math.min(PHONE.width / 10.8, PHONE.height / 19.2);
const toCss = (x, y) => ({ x: PHONE.width / 2 + x * unit, y: PHONE.height / 2 - y * unit });

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Bytes of every file the first visit fetched (each once): as stored, and gzip -9 (what
// a static host sends compressed).
function download(dir, requests) {
  let raw = 0, packed = 0;
  for (const name of Object.keys(requests)) {
    const body = fs.readFileSync(path.join(dir, name));
    raw += body.length;
    packed += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { raw, packed };
}

// Frames the page shows in `ms` from now, per second, from its own
// animation-frame callbacks.
function framesPerSecond(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    const times = [];
    const tick = (t) => {
      times.push(t);
      if (t - times[0] < ms) requestAnimationFrame(tick);
      else done(((times.length - 1) * 1000) / (t - times[0]));
    };
    requestAnimationFrame(tick);
  }), ms);
}

const tap = async (page, [x, y]) => {
  const c = toCss(x, y);
  await page.touchscreen.tap(c.x, c.y);
};

// One first visit: first frame, what it fetched, and the frame rate while
// the bowl slides (the game) or while the page idles (the baseline).
async function visit(browser, dir, game) {
  const server = await serve(dir);
  const context = await phoneContext(browser);
  const page = await context.newPage();
  try {
    await page.goto(server.url);
    const first = await firstFrameMs(page);
    await page.waitForTimeout(1500);
    // The game's service worker fetches the rest of the site for offline use.
    if (game) await page.evaluate(() => navigator.serviceWorker.ready);
    const fetched = download(dir, server.requests);
    let fps;
    if (game) {
      await tap(page, [0, 0.5]);  // "Chơi"
      await page.waitForTimeout(1500);
      const measuring = framesPerSecond(page, SLIDE_MS);
      await tap(page, [0, 0.55]);  // open: the bowl slides off
      fps = await measuring;
    } else {
      fps = await framesPerSecond(page, SLIDE_MS);
    }
    return { first, fps, ...fetched };
  } finally {
    await context.close();
    await server.close();
  }
}

async function measure(browser, dir, game) {
  const all = [];
  for (let i = 0; i < runs; ++i) all.push(await visit(browser, dir, game));
  return {
    first: median(all.map((r) => r.first)),
    fps: median(all.map((r) => r.fps)),
    raw: all[0].raw,
    packed: all[0].packed,
  };
}

async function main() {
  for (const d of ['site', 'baseline'])
    if (!fs.existsSync(path.join(root, d, 'index.html'))) throw new Error(`no build-web/${d}; run make web`);
  const browser = await launch();
  try {
    // Alternating would mix the pages' caches of compiled code; each page
    // runs its visits in a row, from fresh contexts.
    const base = await measure(browser, path.join(root, 'baseline'), false);
    const game = await measure(browser, path.join(root, 'site'), true);
    const kb = (b) => (b / 1000).toFixed(0) + ' kB';  // 1000 bytes
    const row = (name, g, b, fmt) =>
      console.log(`${name.padEnd(30)} ${fmt(g).padStart(10)} ${fmt(b).padStart(10)} ${(g / b).toFixed(2).padStart(7)}`);
    console.log(`headless chromium, ${PHONE.width}x${PHONE.height} at device scale ${PHONE.scale}, ` +
                `median of ${runs} first visits`);
    console.log(`${''.padEnd(30)} ${'game'.padStart(10)} ${'baseline'.padStart(10)} ${'ratio'.padStart(7)}`);
    row('first download, gzip -9', game.packed, base.packed, kb);
    row('first download, as stored', game.raw, base.raw, kb);
    row('first frame after navigation', game.first, base.first, (v) => v.toFixed(0) + ' ms');
    row('frames/s (game: bowl sliding)', game.fps, base.fps, (v) => v.toFixed(1));
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(`baucua: the web benchmark could not run (${e.message})`);
  process.exit(1);
});
