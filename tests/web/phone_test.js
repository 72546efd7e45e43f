// The built site as a phone plays it, in Chromium with touch at 360x640,
// 390x844 and 844x390: typing through the phone's keyboard and its input
// methods (the DevTools input-method calls), a vibration as the dice
// rattle and as the bowl lifts, a shake that closes the bowl, the loading
// screen, still decorations for reduced motion, the maskable icon, and a
// new build that arrives from a host that sends only Last-Modified dates.
// The page tells the test nothing about outcomes.
//   tools/web/run-node.sh tests/web/phone_test.js [SITE_DIR]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve, launch, phoneContext, firstFrameMs } = require('../../tools/web/browser.js');
const { Pictures } = require('../../tools/web/pictures.js');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
const source = path.resolve(__dirname, '../..');
const SCREENS = [{ width: 360, height: 640 }, { width: 390, height: 844 }, { width: 844, height: 390 }];

// The world (10.8 x 19.2 units upright, 19.2 x 10.8 on a viewport wider
// than tall; y up, centred) fitted into a viewport.
function fit({ width, height }) {
  const [worldW, worldH] = width > height ? [19.2, 10.8] : [10.8, 19.2];
  const unit = Math.min(width / worldW, height / worldH);
  const toCss = (x, y) => ({ x: width / 2 + x * unit, y: height / 2 - y * unit });
  const area = (x, y, w, h) => {
    const c = toCss(x - w / 2, y + h / 2);
    return { x: c.x, y: c.y, width: w * unit, height: h * unit };
  };
  return { toCss, area, unit, width };
}

// Where things are, in world units (app/scenes), upright and on a screen
// wider than tall (each scene's landscape: the plate and the play button on
// the left, the board 4.3 right and 4.2 higher, the buttons of the top row
// along the top, the check view in two columns).
const UPRIGHT = {
  MENU_PLAY: [0, 0.5],
  TABLE_OPEN: [0, 0.55],
  TABLE_SOUND: [4.3, 8.5],
  TABLE_CHECK: [2.7, 8.75],
  SEAT_1: [-4.0, -1.4, 1.52],   // the first seat on the open board: centre and width
  SEED_FIELD: [-2.35, -6.42, 5.4],  // the check view's player-seed field
  NOWHERE: [-4.3, 3.0],         // beside the plate: no control
  PLATE: [0, 4.65, 5.5, 5.5],
};
const WIDE = {
  MENU_PLAY: [0, 2.0],
  TABLE_OPEN: [-5.6, -3.75],
  TABLE_SOUND: [8.75, 4.6],
  TABLE_CHECK: [6.9, 4.6],
  SEAT_1: [0.3, 2.8, 1.52],
  SEED_FIELD: [1.8, -2.0, 5.4],
  NOWHERE: [-1.8, 1.0],         // between the plate and the board
  PLATE: [-5.6, 1.0, 5.5, 5.5],
};
const placesOf = ({ width, height }) => (width > height ? WIDE : UPRIGHT);
const SETTLE_MS = 1200;              // longer than any move the bowl makes
const RATTLE_MS = 60, LIFT_MS = 25;  // the vibrations (app/shell/shell.cpp)

let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) ++passes;
  else ++failures;
}

// A page of the site on a phone of `screen`, with navigator.vibrate recorded.
async function phone(browser, url, screen, options = {}) {
  const context = await phoneContext(browser, { viewport: screen, deviceScaleFactor: 2, ...options });
  await context.addInitScript(() => {
    window.buzzes = [];
    Navigator.prototype.vibrate = function (pattern) { window.buzzes.push(pattern); return true; };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const layout = fit(screen);
  const tap = async ([x, y], settle = SETTLE_MS) => {
    const c = layout.toCss(x, y);
    await page.touchscreen.tap(c.x, c.y);
    await page.waitForTimeout(settle);
  };
  const cdp = await context.newCDPSession(page);
  await page.goto(url);
  await firstFrameMs(page);
  return { context, page, errors, layout, places: placesOf(screen), tap, cdp };
}

const readSave = (page, name) => page.evaluate((n) => {
  try { return FS.readFile('/save/' + n, { encoding: 'utf8' }); } catch (e) { return ''; }
}, name);
const firstName = async (page) => {
  const text = await readSave(page, 'table.json');
  return text ? JSON.parse(text).players[0].name : '';
};
const boxState = (page) => page.evaluate(() => {
  const box = document.getElementById('text-box');
  if (!box) return null;
  const r = box.getBoundingClientRect();
  return { focused: document.activeElement === box, value: box.value, fontPx: parseFloat(getComputedStyle(box).fontSize),
           left: r.left, right: r.right, y: r.y + r.height / 2 };
});
const canvasBox = (page) => page.evaluate(() => JSON.stringify(document.getElementById('canvas').getBoundingClientRect()));

// Composes `word` letter by letter as an input method does (T, Te, Tê, Tế,
// Tết), commits it, then inserts `rest` as a phone keyboard does.
async function compose(cdp, steps, rest) {
  for (const s of steps) await cdp.send('Input.imeSetComposition', { text: s, selectionStart: s.length, selectionEnd: s.length });
  await cdp.send('Input.insertText', { text: steps[steps.length - 1] });
  if (rest) await cdp.send('Input.insertText', { text: rest });
}

// Editing a field through the page's own text box: it takes focus over the
// field, at 16 px or more, the canvas stays put, the composed text arrives
// whole; Enter keeps it, Escape and a tap elsewhere give it up.
async function typing(p, label) {
  const { page, tap, cdp, layout } = p;
  const { SEAT_1, NOWHERE, TABLE_CHECK, SEED_FIELD, TABLE_OPEN } = p.places;
  const canvasBefore = await canvasBox(page);
  await tap(SEAT_1.slice(0, 2), 400);
  let box = await boxState(page);
  const seat = layout.toCss(SEAT_1[0], SEAT_1[1]);
  check(box && box.focused && box.fontPx >= 16, `${label}: a tap on the seat focuses a text box of ${box ? box.fontPx : '-'} px`);
  const half = (SEAT_1[2] * layout.unit) / 2;
  check(box && box.left <= seat.x - half + 1 && box.right >= seat.x + half - 1 && Math.abs(box.y - seat.y) < 4 &&
        box.left >= 0 && box.right <= layout.width, `${label}: the box covers the seat, on screen`);
  check(box && box.value === 'Người chơi 1', `${label}: the box starts with the name (${box && box.value})`);
  await page.evaluate(() => document.getElementById('text-box')?.select());
  await compose(cdp, ['B', 'Ba', 'Bà'], ' Tư Hà Nội');
  await page.keyboard.press('Enter');
  await page.waitForTimeout(300);
  check(!(await boxState(page)), `${label}: Enter keeps the name and the box goes`);
  check((await firstName(page)) === 'Bà Tư Hà Nội', `${label}: the seat is "Bà Tư Hà Nội" (${await firstName(page)})`);
  check((await canvasBox(page)) === canvasBefore, `${label}: the canvas did not move`);

  await tap(SEAT_1.slice(0, 2), 400);
  await cdp.send('Input.insertText', { text: 'Xuân' });
  await page.keyboard.press('Escape');
  await page.waitForTimeout(300);
  await tap(SEAT_1.slice(0, 2), 400);
  await cdp.send('Input.insertText', { text: 'Thu' });
  await tap(NOWHERE, 400);
  check(!(await boxState(page)) && (await firstName(page)) === 'Bà Tư Hà Nội',
        `${label}: Escape and a tap elsewhere give up (${await firstName(page)})`);

  await tap(TABLE_CHECK, 600);
  await tap(SEED_FIELD.slice(0, 2), 400);
  box = await boxState(page);
  check(box && box.focused && box.fontPx >= 16, `${label}: a tap on the seed field focuses the text box`);
  await compose(cdp, ['T', 'Te', 'Tê', 'Tế', 'Tết'], ' 2027');
  await page.keyboard.press('Enter');
  await tap(TABLE_CHECK, 600);
  await tap(TABLE_OPEN);  // the close: drawn with the seed
  await tap(TABLE_OPEN);  // the open: revealed with it
  const rounds = (await readSave(page, 'journal.jsonl')).split('\n').filter((l) => l).map((l) => JSON.parse(l))
    .filter((j) => j.event === 'round');
  const last = rounds[rounds.length - 1];
  check(last && last.player_seed === 'Tết 2027', `${label}: the journal's round has the seed "Tết 2027" (${last && last.player_seed})`);
}

// A vibration as the dice rattle (the close) and as the bowl lifts, none
// with the sound off; a shake closes the open bowl, and does nothing to a
// closed one.
async function feel(p, pictures, label) {
  const { page, tap, layout } = p;
  const { PLATE, TABLE_OPEN, TABLE_SOUND } = p.places;
  const shot = () => page.screenshot({ clip: layout.area(...PLATE) });
  const buzzes = () => page.evaluate(() => window.buzzes.slice());
  const shake = () => page.evaluate(() => {
    const jolt = (x) => window.dispatchEvent(new DeviceMotionEvent('devicemotion',
      { acceleration: { x, y: 0, z: 0 }, accelerationIncludingGravity: { x, y: 9.81, z: 0 }, interval: 16 }));
    for (const x of [22, 0, -22, 0]) jolt(x);
  });
  await page.evaluate(() => { window.buzzes.length = 0; });
  await tap(TABLE_OPEN);
  const closed = await shot();
  await tap(TABLE_OPEN);
  const felt = await buzzes();
  check(JSON.stringify(felt) === JSON.stringify([RATTLE_MS, LIFT_MS]), `${label}: the rattle and the lift vibrate (${JSON.stringify(felt)})`);

  await shake();
  await page.waitForTimeout(SETTLE_MS);
  check((await pictures.difference(closed, await shot())) < 0.1, `${label}: a shake closes the open bowl`);
  check((await buzzes()).length === 3, `${label}: and its rattle vibrates`);
  await page.waitForTimeout(1100);  // a shake rests a second
  await shake();
  await page.waitForTimeout(SETTLE_MS);
  check((await pictures.difference(closed, await shot())) < 0.1, `${label}: a shake leaves a closed bowl closed`);

  await tap(TABLE_SOUND, 400);
  await tap(TABLE_OPEN);
  await tap(TABLE_OPEN);
  check((await buzzes()).length === 3, `${label}: with the sound off nothing vibrates`);
  await tap(TABLE_SOUND, 400);
}

// The loading screen: the icon and a bar that fills; gone at the first frame.
async function loading(browser, url) {
  const context = await phoneContext(browser);
  await context.route('**/baucua.wasm', async (route) => {
    await new Promise((done) => setTimeout(done, 1500));
    await route.continue();
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForTimeout(700);
  const seen = await page.evaluate(() => {
    const icon = document.querySelector('#loading img');
    const bar = document.getElementById('bar');
    return { icon: !!icon && icon.complete && icon.naturalWidth > 0, bar: !!bar && !bar.hidden && bar.offsetWidth > 0,
             fill: bar ? bar.firstElementChild.offsetWidth : 0 };
  });
  check(seen.icon && seen.bar && seen.fill > 0, `while loading, the icon and a filling bar show (${JSON.stringify(seen)})`);
  await firstFrameMs(page);
  check(!(await page.isVisible('#loading')) && !(await page.isVisible('#bar')), 'the loading screen goes at the first frame');
  await context.close();
}

// Reduced motion stills the menu's wanderers and ornaments; without it they move.
async function stillness(browser, url, pictures) {
  const moved = {};
  for (const reducedMotion of ['no-preference', 'reduce']) {
    const context = await phoneContext(browser, { reducedMotion });
    const page = await context.newPage();
    await page.goto(url);
    await firstFrameMs(page);
    await page.waitForTimeout(500);
    const a = await page.screenshot();
    await page.waitForTimeout(1500);
    moved[reducedMotion] = await pictures.difference(a, await page.screenshot());
    await context.close();
  }
  console.log(`     the menu's change over 1.5 s: ${moved['no-preference'].toFixed(4)} moving, ${moved.reduce.toFixed(4)} still`);
  check(moved['no-preference'] > 0.001 && moved.reduce === 0, 'with reduced motion the decorations stand still');
}

// The manifest names a maskable icon whose picture lies inside the circle
// of 80% of its side (what every launcher's mask keeps).
async function maskable(browser, url) {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  await page.goto(url);
  const found = await page.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    const icon = manifest.icons.find((i) => (i.purpose || '').split(' ').includes('maskable'));
    if (!icon) return { icon: null };
    const image = await createImageBitmap(await (await fetch(icon.src)).blob());
    const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
    c.drawImage(image, 0, 0);
    const { data } = c.getImageData(0, 0, image.width, image.height);
    const r = image.width / 2, bg = [data[0], data[1], data[2]];
    let outside = 0;
    for (let y = 0; y < image.height; ++y)
      for (let x = 0; x < image.width; ++x) {
        if (Math.hypot(x + 0.5 - r, y + 0.5 - r) <= 0.8 * r) continue;
        const i = 4 * (y * image.width + x);
        if (Math.abs(data[i] - bg[0]) + Math.abs(data[i + 1] - bg[1]) + Math.abs(data[i + 2] - bg[2]) > 24) ++outside;
      }
    return { icon: icon.src, size: `${image.width}x${image.height}`, outside };
  });
  check(found.icon && found.size === '512x512' && found.outside === 0,
        `the manifest has a maskable icon, all of it in the safe circle (${JSON.stringify(found)})`);
  await context.close();
}

// ---- A new build from a host that sends Last-Modified and no Cache-Control

// Dates long past, so that the browser's HTTP cache deems each copy fresh
// for weeks (a tenth of its age) and answers without asking the host.
const BUILD_1 = new Date('2024-01-01T00:00:00Z'), HALF = new Date('2024-06-01T00:00:00Z'),
  BUILD_4 = new Date('2025-03-01T00:00:00Z');
function setTimes(dir, when, only) {
  for (const f of only || fs.readdirSync(dir)) fs.utimesSync(path.join(dir, f), when, when);
}
// The files the worker caches, from its lists: those it installs
// (FILES) and those it keeps when first fetched (LATER).
function cachedFiles(dir) {
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const list = (name) => {
    const block = new RegExp(`const ${name} = \\[\\n([^\\]]*)\\]`).exec(text);
    return block ? [...block[1].matchAll(/^ {2}'\.\/([^']+)',$/gm)].map((m) => m[1]) : [];
  };
  return { files: list('FILES'), later: list('LATER') };
}
function stamp(dir, lists) {
  execFileSync('cmake', [`-DSITE=${dir}`, `-DTEMPLATE=${path.join(source, 'web/sw.js.in')}`,
                         `-DFILES=${lists.files.join(',')}`, `-DLATER=${lists.later.join(',')}`,
                         '-P', path.join(source, 'web/stamp_sw.cmake')]);
}
// A build whose game script says which one it is.
function deploy(dir, build) {
  const js = path.join(dir, 'baucua.js');
  const text = fs.readFileSync(js, 'utf8').replace(/\n;window\.deployedBuild = \d+;\n$/, '');
  fs.writeFileSync(js, `${text}\n;window.deployedBuild = ${build};\n`);
}

// Chromium asks for a worker that installed less than a minute ago only
// once that minute is past.
const CHECK_MS = 100000;
// Waits until the host has served the worker's script `times` times and the
// new worker's install has ended, one way or the other.
async function workerChecked(page, server, times) {
  const start = Date.now();
  while ((server.requests['sw.js'] || 0) < times && Date.now() - start < CHECK_MS) await page.waitForTimeout(500);
  await page.waitForFunction(async () => !(await navigator.serviceWorker.getRegistration()).installing, null,
                             { timeout: 15000, polling: 200 });
}

async function updates(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'baucua-update-'));
  try {
    for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(dir, f));
    const files = cachedFiles(dir);
    setTimes(dir, BUILD_1);
    const server = await serve(dir, { lastModified: true });
    const context = await phoneContext(browser);
    const page = await context.newPage();
    const running = () => page.evaluate(() => window.deployedBuild || 1);
    const offered = () => page.evaluate(() => !!document.getElementById('update') && !document.getElementById('update').hidden);
    await page.goto(server.url);
    await firstFrameMs(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 15000 });

    // Half deployed: the worker's list says build 2, the script is build 3.
    deploy(dir, 2);
    stamp(dir, files);
    deploy(dir, 3);
    setTimes(dir, HALF);
    await page.reload();
    await firstFrameMs(page);
    await workerChecked(page, server, 2);
    check((await running()) === 1 && !(await offered()), 'a half-done deploy is not taken: build 1 runs, nothing offered');

    // The whole of build 4; its script keeps the date of the half deploy's,
    // so that a revalidation is answered "not modified" with build 3's.
    deploy(dir, 4);
    stamp(dir, files);
    setTimes(dir, BUILD_4);
    setTimes(dir, HALF, ['baucua.js']);
    await page.reload();
    await firstFrameMs(page);
    const shown = await page.waitForFunction(() => {
      const button = document.getElementById('update');
      return !!button && !button.hidden;
    }, null, { timeout: CHECK_MS })
      .then(() => true, () => false);
    check(shown, '"Cập nhật" offers the new version on the menu');
    if (shown) {
      const size = page.viewportSize(), { toCss } = fit(size), { MENU_PLAY, TABLE_OPEN } = placesOf(size);
      const play = toCss(...MENU_PLAY);
      await page.touchscreen.tap(play.x, play.y);
      await page.waitForTimeout(SETTLE_MS);
      check(!(await offered()), 'not in the middle of a round: the bowl is closed over it');
      const open = toCss(...TABLE_OPEN);
      await page.touchscreen.tap(open.x, open.y);
      await page.waitForTimeout(SETTLE_MS);
      check(await offered(), 'offered again once the bowl is up with no stake down');
      await Promise.all([page.waitForNavigation(), page.tap('#update')]);
    } else {
      await page.reload();  // what a player does without the button
    }
    await firstFrameMs(page);
    check((await running()) === 4, `after the update the new build runs (build ${await running()})`);
    await context.close();
    await server.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Runs one part of the test; a part that throws fails alone.
async function part(what, run) {
  try {
    await run();
  } catch (e) {
    check(false, `${what} went through (${e.message.split('\n')[0]})`);
  }
}

async function main() {
  const server = await serve(site);
  const browser = await launch();
  const pictures = await Pictures.open(browser);
  const errors = [];
  try {
    for (const screen of SCREENS) {
      const label = `${screen.width}x${screen.height}`;
      const p = await phone(browser, server.url, screen);
      await p.tap(p.places.MENU_PLAY);
      await p.tap(p.places.TABLE_OPEN);
      await part(`${label}: typing`, () => typing(p, label));
      await part(`${label}: vibration and shaking`, () => feel(p, pictures, label));
      errors.push(...p.errors);
      await p.context.close();
    }
    await part('the loading screen', () => loading(browser, server.url));
    await part('reduced motion', () => stillness(browser, server.url, pictures));
    await part('the maskable icon', () => maskable(browser, server.url));
    await part('the update', () => updates(browser));
  } finally {
    check(errors.length === 0, `no error in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await browser.close();
    await server.close().catch(() => {});
  }
  console.log(`phone: ${passes} passed, ${failures} failed`);
  if (failures) {
    console.log(`baucua: ${failures} phone check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(`baucua: the phone test could not run (${e.message})`);
  process.exit(1);
});
