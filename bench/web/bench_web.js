// The site's first download, first frame and frame rate at a phone viewport
// in headless chromium, next to a bare SDL2 page (one window, one texture)
// built the same way and measured in the same run, as ratios to it; then
// the room's figures (bench/web/room_bench.js): its codes' sizes and QR
// versions, and its times between phones on this machine. Run it isolated
// (the room's phones get a network of their own, see browser.js).
//   tools/web/run-node.sh --isolated bench/web/bench_web.js [RUNS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { PHONE, serve, launch, phoneContext, firstFrameMs } = require('../../tools/web/browser.js');
const { roomFigures } = require('./room_bench.js');

const root = path.join(__dirname, '../../build-web');
const runs = Number(process.argv[2] || 5);
const SLIDE_MS = 500;  // the bowl's slide off the plate
// The goals: what the first visit downloads (gzip -9 bytes, everything it
// fetched, the service worker's copies included), and its first frame
// against the bare page's.
const GOAL_DOWNLOAD = 600e3;
const GOAL_FIRST_FRAME = 1.5;
// The page's CPU at rest on the table (decorations walking, no press) over
// IDLE_MS, in cores: every process of the browser (renderer, GPU, browser)
// counts. The machine is shared, so the figure is taken as a ratio to the
// bare page's in the same run; the goal is a third of the ratio the game
// had when it drew every frame whole.
const IDLE_MS = 10000;
// Measured on the build machine (median of 3 visits) in one run: the game
// drawing every frame whole, and the bare page.
const IDLE_CORES_BEFORE = 4.33, IDLE_CORES_BARE = 2.31;
const GOAL_IDLE_RATIO = IDLE_CORES_BEFORE / IDLE_CORES_BARE / 3;

const unit = Math.min(PHONE.width / 10.8, PHONE.height / 19.2);
const toCss = (x, y) => ({ x: PHONE.width / 2 + x * unit, y: PHONE.height / 2 - y * unit });

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Bytes of every file the first visit fetched (each once): as stored, and gzip -9 (what
// a static host sends compressed), in all and by file.
function download(dir, requests) {
  let raw = 0, packed = 0;
  const files = {};
  for (const name of Object.keys(requests)) {
    const body = fs.readFileSync(path.join(dir, name));
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    packed += gz;
    files[name] = gz;
  }
  return { raw, packed, files };
}

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString()) || 100;

// The kinds of chromium process, by their --type= switch; one without is the browser's own.
const KINDS = ['renderer', 'gpu-process', 'utility', 'zygote', 'browser'];
// What the renderer says of its page's time (in its main thread's tasks, and in script there).
const PAGE = ['page tasks', 'page script'];
function kindOf(pid) {
  let cmdline = '';
  try { cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch { return 'browser'; }
  const m = /--type=([a-z-]+)/.exec(cmdline);
  return m && KINDS.includes(m[1]) ? m[1] : m ? 'utility' : 'browser';
}

// CPU seconds (user and system) used so far by this process's descendants
// (the browser and every process it started), in all and by kind of process.
function browserCpuSeconds() {
  const parent = new Map(), ticks = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let stat;
    try { stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8'); } catch { continue; }  // gone meanwhile
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');  // fields from the 3rd on
    parent.set(Number(pid), Number(f[1]));
    ticks.set(Number(pid), Number(f[11]) + Number(f[12]));
  }
  const kinds = {};
  let sum = 0;
  for (const [pid, t] of ticks) {
    let p = pid;
    while (p > 1 && p !== process.pid) p = parent.get(p) ?? 0;
    if (p !== process.pid || pid === process.pid) continue;
    sum += t;
    const kind = kindOf(pid);
    kinds[kind] = (kinds[kind] || 0) + t / ticksPerSecond;
  }
  return { all: sum / ticksPerSecond, kinds };
}

// The page's own time in its tasks and in script, in seconds so far, as
// the renderer counts them (CDP Performance.getMetrics).
async function pageSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const get = (name) => (metrics.find((m) => m.name === name) || { value: 0 }).value;
  return { tasks: get('TaskDuration'), script: get('ScriptDuration') };
}

// The browser's CPU over `ms` from now, in cores (CPU seconds per second),
// in all, by kind of process, and the page's tasks and script in them.
async function idleCores(page, ms) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const p0 = await pageSeconds(cdp);
  const t0 = process.hrtime.bigint(), c0 = browserCpuSeconds();
  await page.waitForTimeout(ms);
  const c1 = browserCpuSeconds(), seconds = Number(process.hrtime.bigint() - t0) / 1e9;
  const p1 = await pageSeconds(cdp);
  await cdp.detach();
  const kinds = {};
  for (const k of Object.keys(c1.kinds)) kinds[k] = (c1.kinds[k] - (c0.kinds[k] || 0)) / seconds;
  kinds['page tasks'] = (p1.tasks - p0.tasks) / seconds;
  kinds['page script'] = (p1.script - p0.script) / seconds;
  return { cores: (c1.all - c0.all) / seconds, kinds };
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
    let fps, idle;
    if (game) {
      await tap(page, [0, 0.5]);  // "Chơi"
      await page.waitForTimeout(1500);
      idle = await idleCores(page, IDLE_MS);  // at rest on the table
      const measuring = framesPerSecond(page, SLIDE_MS);
      await tap(page, [0, 0.55]);  // open: the bowl slides off
      fps = await measuring;
    } else {
      idle = await idleCores(page, IDLE_MS);
      fps = await framesPerSecond(page, SLIDE_MS);
    }
    return { first, fps, idle: idle.cores, kinds: idle.kinds, ...fetched };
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
    idle: median(all.map((r) => r.idle)),
    kinds: Object.fromEntries([...KINDS, ...PAGE].map((k) => [k, median(all.map((r) => r.kinds[k] || 0))])),
    raw: all[0].raw,
    packed: all[0].packed,
    files: all[0].files,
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
    let missed = false;
    // One figure: the game's, the baseline's, their ratio and, where it has
    // one, the goal and whether it holds.
    const row = (name, g, b, fmt, goal) => {
      let verdict = '';
      if (goal) {
        const ok = goal.holds(g, g / b);
        missed ||= !ok;
        verdict = `${goal.text.padStart(12)}  ${ok ? 'ok' : 'MISS'}`;
      }
      console.log(`${name.padEnd(30)} ${fmt(g).padStart(10)} ${fmt(b).padStart(10)} ${(b ? (g / b).toFixed(2) : '-').padStart(7)}  ` +
                  verdict);
    };
    console.log(`headless chromium, ${PHONE.width}x${PHONE.height} at device scale ${PHONE.scale}, ` +
                `median of ${runs} first visits`);
    console.log(`${''.padEnd(30)} ${'game'.padStart(10)} ${'baseline'.padStart(10)} ${'ratio'.padStart(7)}  ` +
                `${'goal'.padStart(12)}`);
    row('first download, gzip -9', game.packed, base.packed, kb,
        { text: `<= ${kb(GOAL_DOWNLOAD)}`, holds: (g) => g <= GOAL_DOWNLOAD });
    row('first download, as stored', game.raw, base.raw, kb);
    row('first frame after navigation', game.first, base.first, (v) => v.toFixed(0) + ' ms',
        { text: `<= ${GOAL_FIRST_FRAME}x`, holds: (g, ratio) => ratio <= GOAL_FIRST_FRAME });
    row('frames/s (game: bowl sliding)', game.fps, base.fps, (v) => v.toFixed(1));
    row(`CPU cores, ${IDLE_MS / 1000} s at rest`, game.idle, base.idle, (v) => v.toFixed(2),
        { text: `<= ${GOAL_IDLE_RATIO.toFixed(2)}x`, holds: (g, ratio) => ratio <= GOAL_IDLE_RATIO });
    for (const k of KINDS)
      if (game.kinds[k] || base.kinds[k])
        row(`  of which ${k}`, game.kinds[k], base.kinds[k], (v) => v.toFixed(2));
    for (const k of PAGE) row(`    renderer: ${k}`, game.kinds[k], base.kinds[k], (v) => v.toFixed(2));
    console.log(`CPU at rest before (every frame drawn whole): ${IDLE_CORES_BEFORE.toFixed(2)} cores beside the bare ` +
                `page's ${IDLE_CORES_BARE.toFixed(2)}; the goal is a third of that ratio`);
    console.log('first download by file, gzip -9: ' +
                Object.entries(game.files).sort((a, b) => b[1] - a[1]).map(([n, b]) => `${n} ${kb(b)}`).join(', '));
    // Reported, not enforced: timings on a shared machine vary.
    if (missed) console.log('bench_web.js: a figure misses its goal (MISS above)');
    await roomFigures(path.join(root, 'site'), runs);
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(`baucua: the web benchmark could not run (${e.message})`);
  process.exit(1);
});
