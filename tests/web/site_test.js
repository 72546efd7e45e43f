// The built site in a real browser, played with taps at a phone viewport:
// the menu, a table's rounds, sound off and on, back to the menu, a
// reload with no network, and a second tab of the site while one plays;
// then, in each language, what a screen reader meets: the buttons over
// the canvas by their names, pressed through the accessibility tree, and
// the live region that announces each round; and the first frame's
// pictures drawn by the page's workers, and without them.
// Everything it checks is on screen (screenshots) or in the page's own
// words; the page tells it nothing about outcomes.
//   tools/web/run-node.sh tests/web/site_test.js [SITE_DIR]
'use strict';

const fs = require('fs');
const path = require('path');
const { PHONE, serve, launch, phoneContext, firstFrameMs } = require('../../tools/web/browser.js');
const { Pictures } = require('../../tools/web/pictures.js');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
// Phone screenshots of the open table and of the check view after a save,
// for people to look at.
const shotDir = path.join(path.dirname(site), 'site-test');
const tableShot = path.join(shotDir, `table-${PHONE.width}x${PHONE.height}.png`);
const checkShot = path.join(shotDir, `check-${PHONE.width}x${PHONE.height}.png`);

// The world (10.8 x 19.2 units upright, 19.2 x 10.8 on a viewport wider
// than tall; y up, centred) fitted into a viewport of CSS pixels, upright
// by default.
function fit(width = PHONE.width, height = PHONE.height) {
  const [worldW, worldH] = width > height ? [19.2, 10.8] : [10.8, 19.2];
  const unit = Math.min(width / worldW, height / worldH);
  const toCss = (x, y) => ({ x: width / 2 + x * unit, y: height / 2 - y * unit });
  // A screenshot clip: the world rectangle centred on (x, y), w x h units.
  const area = (x, y, w, h) => {
    const c = toCss(x - w / 2, y + h / 2);
    return { x: c.x, y: c.y, width: w * unit, height: h * unit };
  };
  return { toCss, area };
}
const { toCss, area } = fit();

// Where things are, in world units (app/scenes/scenes.cpp).
const MENU_PLAY = [0, 0.5];
const DESKTOP_EXIT = [1.4, -5.5];  // where the desktop's menu has its exit button
const BUTTONS = [0, -0.5, 5.6, 3.6];  // the menu's "Chơi" and "Đối kháng"
const MENU_BUTTONS = area(...BUTTONS);
const ICON = [-2.2, 0.5, 1.0, 1.0];   // the play sign on "Chơi": a picture, no words
const TABLE_OPEN = [0, 0.55];
const TABLE_SOUND = [4.3, 8.5];
const TABLE_BACK = [-4.3, 8.5];
const PLATE = area(0, 4.65, 5.5, 5.5);
const DICE = area(0, 4.5, 4.0, 3.4);
const SOUND_ICON = area(4.3, 8.5, 1.4, 1.4);
const ADD_PLAYER = [2.5, -2.95];       // "add a player" on the open bet board
const SEATS = area(0, -1.4, 9.6, 1.45);
// The check view (app/scenes/fair_view.cpp): its button, the save button and the line under it.
const TABLE_CHECK = [2.7, 8.75];
const CHECK_SAVE = [2.75, -6.42];
const CHECK_SAVE_LINE = area(0, -9.3, 9.6, 0.5);
const DOWNLOAD_MS = 10000;
// On the open board (app/scenes/bet_panel_layout.cpp): the chip 20 and the
// cells of the gourd and the fish, and the two rows of cells.
const CHIP_20 = [-2.5, -2.95];
const CELL_BAU = [-3.3, -6.225];
const CELL_CA = [-3.3, -8.025];
const CELLS = [0, -7.125, 9.9, 3.5];
const BAU_STAKES = [-2.5, -6.225, 1.6, 1.6];  // the gourd's cell right of its picture: marks and total
// Sideways (app/scenes/*: each scene's landscape) the same things stand
// elsewhere: the menu's buttons 1.5 higher, the plate and the play button
// on the left, the board 4.3 right and 4.2 higher.
const WIDE_BUTTONS = [0, -0.1, 5.6, 3.6];
const WIDE_ICON = [-2.2, 0.9, 1.0, 1.0];
const WIDE_MENU_PLAY = [0, 0.9];
const WIDE_TABLE_OPEN = [-5.6, -3.75];
const WIDE_PLATE = [-5.6, 1.0, 5.5, 5.5];
const onWideBoard = ([x, y, ...size]) => [x + 4.3, y + 4.2, ...size];

const SETTLE_MS = 1200;  // longer than any move the bowl makes
const WORKER_MS = 15000; // long enough for the worker to install the whole site
const BUSY_MS = 3000;    // long enough for a tab that could start to draw its first frame

// Counts, in a tab, the messages that give its raster workers work (a
// warm-up or a picture): a tab waiting for the table gives them none.
function countPainterWork() {
  const send = Worker.prototype.postMessage;
  window.__painterWork = 0;
  Worker.prototype.postMessage = function (m, t) {
    if (m && (m.warm || m.svg)) ++window.__painterWork;
    return send.call(this, m, t);
  };
}

// Whether a tab shows the line that the table is open elsewhere (with
// `words` in it) and has not started the game (its code may have loaded),
// nor set its raster workers to work (countPainterWork, added before it
// loaded).
async function tabWaits(tab, words) {
  const line = await tab.textContent('#status');
  const loaded = await tab.evaluate(() => !!(window.Module && window.Module.calledRun) ||
                                          performance.getEntriesByName('baucua-first-frame').length > 0);
  const work = await tab.evaluate(() => window.__painterWork);
  console.log(`     the second tab says: ${line} (its raster workers given work ${work} times)`);
  return line.includes(words) && !loaded && work === 0;
}

// The page's accessibility tree as Chromium gives it to screen readers.
async function axTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const value = (p) => (p && p.value !== undefined ? String(p.value) : '');
  const buttons = nodes.filter((n) => value(n.role) === 'button' && !n.ignored);
  // Presses a button as a screen reader does: by its name, its default action.
  const press = async (name) => {
    const node = buttons.find((n) => value(n.name) === name);
    if (!node) throw new Error(`no button named "${name}" (${buttons.map((n) => value(n.name)).join(' | ')})`);
    const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: node.backendDOMNodeId });
    await cdp.send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: 'function() { this.click(); }' });
    await cdp.detach();
  };
  const live = nodes.filter((n) => (n.properties || []).some((p) => p.name === 'live' && value(p.value) === 'polite'));
  return { names: buttons.map((n) => value(n.name)), press, live };
}

// What the live region says now.
const said = (page) => page.textContent('#said');

// In one language (the browser's), through the accessibility tree only: the
// menu's buttons have names in it, a press opens the table, a round is
// announced with its three animals, the close too, and the menu's language
// button switches every name and is kept across a reload.
async function screenReaderRound(browser, site, locale, words) {
  const server = await serve(site);
  const context = await phoneContext(browser, { locale });
  const page = await context.newPage();
  const tag = `[${locale}]`;
  try {
    await page.goto(server.url);
    await firstFrameMs(page);
    await page.waitForTimeout(SETTLE_MS);
    check((await page.getAttribute('html', 'lang')) === words.lang, `${tag} the page is in ${words.lang}`);
    let tree = await axTree(page);
    check(words.menu.every((w) => tree.names.includes(w)), `${tag} the menu's buttons have names: ${tree.names.join(', ')}`);
    check(tree.live.length === 1, `${tag} one live region is in the accessibility tree`);
    await tree.press(words.play);
    await page.waitForTimeout(SETTLE_MS);
    tree = await axTree(page);
    check(tree.names.includes(words.open) && tree.names.includes(words.check),
          `${tag} the table's buttons have names: ${tree.names.slice(0, 8).join(', ')}, ...`);
    await tree.press(words.open);
    await page.waitForTimeout(SETTLE_MS);
    const opened = await said(page);
    check(words.opened.test(opened), `${tag} the live region announces the open: "${opened}"`);
    tree = await axTree(page);
    const liveText = tree.live.length ? await page.evaluate(() => document.getElementById('said').textContent) : '';
    check(liveText === opened, `${tag} the live region holds the round's animals`);
    await tree.press(words.shake);
    await page.waitForTimeout(SETTLE_MS);
    check((await said(page)) === words.closed, `${tag} the live region announces the close: "${await said(page)}"`);
    tree = await axTree(page);
    await tree.press(words.back);
    await page.waitForTimeout(SETTLE_MS);
    tree = await axTree(page);
    await tree.press(words.switchTo);
    await page.waitForTimeout(SETTLE_MS);
    tree = await axTree(page);
    check(tree.names.includes(words.otherPlay) && (await page.getAttribute('html', 'lang')) !== words.lang,
          `${tag} the language button switches every name at once: ${tree.names.join(', ')}`);
    await page.waitForTimeout(1500);  // the saved folder is written within a second
    await page.reload();
    await firstFrameMs(page);
    await page.waitForTimeout(SETTLE_MS);
    tree = await axTree(page);
    check(tree.names.includes(words.otherPlay), `${tag} the choice is kept across a reload`);
  } catch (e) {
    check(false, `${tag} the screen reader's round went through (${e.message.split('\n')[0]})`);
  } finally {
    await context.close();
    await server.close().catch(() => {});
  }
}

const ANIMALS_VI = '(Bầu|Cua|Tôm|Cá|Gà|Nai)';
const ANIMALS_EN = '(Bầu · Gourd|Cua · Crab|Tôm · Shrimp|Cá · Fish|Gà · Rooster|Nai · Deer)';
const SCREEN_READER = [
  ['vi-VN', { lang: 'vi', menu: ['Chơi', 'Đối kháng', 'Âm thanh', 'English'], play: 'Chơi', open: 'Mở bát',
              check: 'Kiểm tra xúc xắc', shake: 'Úp bát và lắc', back: 'Về menu', switchTo: 'English', otherPlay: 'Play',
              opened: new RegExp(`^Mở bát: ${ANIMALS_VI}, ${ANIMALS_VI}, ${ANIMALS_VI}\\.$`),
              closed: 'Bát đã úp, xúc xắc đang lắc.' }],
  ['en-GB', { lang: 'en', menu: ['Play', 'Versus', 'Sound', 'Tiếng Việt'], play: 'Play', open: 'Open the bowl',
              check: 'Check the dice', shake: 'Close the bowl and shake', back: 'Back to the menu', switchTo: 'Tiếng Việt',
              otherPlay: 'Chơi', opened: new RegExp(`^Bowl open: ${ANIMALS_EN}, ${ANIMALS_EN}, ${ANIMALS_EN}\\.$`),
              closed: 'Bowl closed, the dice are shaking.' }],
];

let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) ++passes;
  else ++failures;
}

// The small phone upright and the tall phone turned mid-round: at 360x640
// the table opens and its bowl lifts; at 390x844 stakes go on the board,
// the bowl closes over them, the phone turns to 844x390, and the open
// there settles them (the stakes leave their cells). Each page is a fresh
// table kept in its own context.
async function playSideways(browser, url, pictures, check) {
  for (const [width, height] of [[360, 640], [390, 844]]) {
    const context = await phoneContext(browser, { viewport: { width, height } });
    const page = await context.newPage();
    let layout = fit(width, height);
    const shot = (clip) => page.screenshot({ clip });
    const tap = async ([x, y], settle = SETTLE_MS) => {
      const c = layout.toCss(x, y);
      await page.touchscreen.tap(c.x, c.y);
      await page.waitForTimeout(settle);
    };
    await page.goto(url);
    await firstFrameMs(page);
    await page.waitForTimeout(SETTLE_MS);
    await tap(MENU_PLAY);
    const closed = await shot(layout.area(0, 4.65, 5.5, 5.5));
    await tap(TABLE_OPEN);
    check((await pictures.difference(closed, await shot(layout.area(0, 4.65, 5.5, 5.5)))) > 0.2,
          `at ${width}x${height} the play button lifts the bowl`);
    if (width === 360) {
      await page.screenshot({ path: path.join(shotDir, `table-${width}x${height}.png`), scale: 'css' });
      await context.close();
      continue;
    }
    const empty = await shot(layout.area(...CELLS));
    const noStake = await shot(layout.area(...BAU_STAKES));
    await tap(CHIP_20, 300);
    await tap(CELL_BAU, 300);
    await tap(CELL_CA, 300);
    const staked = await shot(layout.area(...CELLS));
    check((await pictures.difference(noStake, await shot(layout.area(...BAU_STAKES)))) > 0.05, 'two stakes lie on the board');
    const turnTo = async (w, h) => {
      await page.setViewportSize({ width: w, height: h });
      layout = fit(w, h);
      await page.waitForTimeout(SETTLE_MS);
    };
    await turnTo(height, width);
    const wideStaked = await shot(layout.area(...onWideBoard(BAU_STAKES)));
    check((await pictures.spread(wideStaked)) > 20, `turned to ${height}x${width}, the board is drawn on the right`);
    await turnTo(width, height);
    check((await pictures.difference(staked, await shot(layout.area(...CELLS)))) < 0.05,
          'turned upright again, the stakes lie where they were');
    await tap(TABLE_OPEN);  // the bowl closes over them
    await turnTo(height, width);
    check((await pictures.spread(await shot(layout.area(...WIDE_PLATE)))) > 20,
          `turned to ${height}x${width} under the closed bowl, the plate stands on the left`);
    await tap(WIDE_TABLE_OPEN);
    const settled = await shot(layout.area(...onWideBoard(BAU_STAKES)));
    await page.screenshot({ path: path.join(shotDir, `table-${height}x${width}.png`), scale: 'css' });
    check((await pictures.difference(wideStaked, settled)) > 0.05,
          `the open after the turn settles the stakes (build-web/site-test/table-${height}x${width}.png)`);
    await page.setViewportSize({ width, height });
    layout = fit(width, height);
    await page.waitForTimeout(SETTLE_MS);
    check((await pictures.difference(empty, await shot(layout.area(...CELLS)))) < 0.05,
          'turned upright again, the board is as before the stakes, settled');
    await context.close();
  }
}

// The first frame's pictures come from the page's raster workers, and are
// the very pixels the page makes itself: the menu, with its decorations
// standing still, is the same image when the workers draw it, when the
// page has no workers, and when its workers cannot draw (they never get
// the game's code, so they answer every picture with none).
const WORKER_CASES = [
  { name: 'with the raster workers', script: () => {} },
  { name: 'with no workers at all', script: () => { delete window.Worker; } },
  { name: 'with workers that cannot draw', script: () => {
    const send = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (m, t) { if (!(m && m.module)) send.call(this, m, t); };
  } },
];
async function workersDrawTheSame(browser, site) {
  const shots = [];
  for (const c of WORKER_CASES) {
    const server = await serve(site);
    const context = await phoneContext(browser, { locale: 'vi-VN', reducedMotion: 'reduce' });
    const page = await context.newPage();
    try {
      await page.addInitScript(c.script);
      // The pictures the workers answer with, counted as the page receives them.
      await page.addInitScript(() => {
        window.__drawnByWorkers = 0;
        const W = window.Worker;
        if (!W) return;
        window.Worker = function (url) {
          const w = new W(url);
          w.addEventListener('message', (e) => { if (e.data && e.data.answer) ++window.__drawnByWorkers; });
          return w;
        };
        window.Worker.prototype = W.prototype;
      });
      await page.goto(server.url);
      await firstFrameMs(page);
      await page.waitForTimeout(SETTLE_MS);
      shots.push({ name: c.name, png: await page.screenshot(), byWorkers: await page.evaluate(() => window.__drawnByWorkers) });
    } catch (e) {
      check(false, `the menu came up ${c.name} (${e.message.split('\n')[0]})`);
    } finally {
      await context.close();
      await server.close().catch(() => {});
    }
  }
  const [workers, ...others] = shots;
  if (!workers) return;
  check(workers.byWorkers > 0, `the workers drew the first frame's pictures (${workers.byWorkers} of them)`);
  for (const o of others) {
    check(o.byWorkers === 0, `${o.name}, the page drew every picture itself`);
    check(Buffer.compare(workers.png, o.png) === 0, `the menu ${o.name} is pixel for pixel the menu ${workers.name}`);
  }
}

async function main() {
  fs.mkdirSync(shotDir, { recursive: true });
  const server = await serve(site);
  const browser = await launch();
  const pictures = await Pictures.open(browser);
  const context = await phoneContext(browser, { locale: 'vi-VN' });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));

  const shot = (clip) => page.screenshot({ clip });
  const tap = async ([x, y], settle = SETTLE_MS) => {
    const c = toCss(x, y);
    await page.touchscreen.tap(c.x, c.y);
    await page.waitForTimeout(settle);
  };
  // The menu is up with its pictures drawn, not only its words.
  const menuShows = async (what, layout = fit(), [buttons, icon] = [BUTTONS, ICON]) => {
    await firstFrameMs(page);
    await page.waitForTimeout(SETTLE_MS);
    const drawn = (await pictures.spread(await shot(layout.area(...buttons)))) > 20 &&
                  (await pictures.spread(await shot(layout.area(...icon)))) > 20;
    check(drawn, what);
  };

  try {
    await page.goto(server.url);
    await menuShows('the menu appears with its buttons');
    const menu = await shot(MENU_BUTTONS);
    const menuPlate = await shot(PLATE);

    // A page cannot end itself: there is no exit button to press.
    await tap(DESKTOP_EXIT);
    check((await pictures.difference(menu, await shot(MENU_BUTTONS))) < 0.05, 'no exit button: a tap there leaves the menu up');

    // Turned on its side, the page redraws the menu at the new size.
    await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
    await menuShows('turned sideways, the menu is drawn again in its wide arrangement', fit(PHONE.height, PHONE.width),
                    [WIDE_BUTTONS, WIDE_ICON]);
    await page.setViewportSize({ width: PHONE.width, height: PHONE.height });
    await page.waitForTimeout(SETTLE_MS);
    check((await pictures.difference(menu, await shot(MENU_BUTTONS))) < 0.05, 'turned upright again, the menu is as before');

    await tap(MENU_PLAY);
    const closed = await shot(PLATE);
    check((await pictures.difference(menuPlate, closed)) > 0.3, '"Chơi" opens the table');

    await tap(TABLE_OPEN);
    const open = await shot(PLATE);
    check((await pictures.difference(closed, open)) > 0.2, 'the play button lifts the bowl');
    let dice = await shot(DICE);
    await page.waitForTimeout(300);
    check((await pictures.difference(dice, await shot(DICE))) < 0.01, 'the dice stay as they are while the bowl is off');

    // A new round shows other dice, unless every die drew its face again
    // (1 in 216 a round): a few rounds make that vanishingly rare.
    let changed = false, covered = true;
    for (let round = 0; round < 4 && !changed; ++round) {
      await tap(TABLE_OPEN);
      covered = covered && (await pictures.difference(closed, await shot(PLATE))) < 0.1;
      await tap(TABLE_OPEN);
      const next = await shot(DICE);
      changed = (await pictures.difference(dice, next)) > 0.02;
      dice = next;
    }
    check(covered, 'the play button puts the bowl back over the plate');
    check(changed, 'the dice pictures change from round to round');

    // The check view saves the journal as a file: a download of the
    // table's journal, its table line first, then the rounds played.
    const beforeCheck = await shot(PLATE);
    await tap(TABLE_CHECK);
    check((await pictures.difference(beforeCheck, await shot(PLATE))) > 0.2, 'the check button opens the check view');
    const noLine = await shot(CHECK_SAVE_LINE);
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: DOWNLOAD_MS }), tap(CHECK_SAVE)]);
    const name = download.suggestedFilename();
    check(/^baucua-[0-9A-F]{4}-[0-9A-F]{4}\.jsonl$/.test(name), `the save button downloads the journal as ${name}`);
    const saved = fs.readFileSync(await download.path(), 'utf8').split('\n').filter((l) => l);
    const events = saved.map((l) => JSON.parse(l).event);
    check(saved.length > 0 && saved[0].includes('"event":"table"') && events.includes('round'),
          `the file is the journal: a table line, then rounds (${events.join(', ')})`);
    check((await pictures.difference(noLine, await shot(CHECK_SAVE_LINE))) > 0.01, 'the check view says the journal was saved');
    await page.screenshot({ path: checkShot, scale: 'css' });
    await tap(TABLE_CHECK);
    check((await pictures.difference(beforeCheck, await shot(PLATE))) < 0.05, 'a tap closes the check view, the table as it was');

    const soundOn = await shot(SOUND_ICON);
    await tap(TABLE_SOUND, 400);
    check((await pictures.difference(soundOn, await shot(SOUND_ICON))) > 0.1, 'the speaker turns sound off');
    await tap(TABLE_SOUND, 400);
    check((await pictures.difference(soundOn, await shot(SOUND_ICON))) < 0.02, 'the speaker turns sound back on');

    // The table is kept: a player added now is still seated after the reload below.
    const oneSeat = await shot(SEATS);
    await tap(ADD_PLAYER);
    const twoSeats = await shot(SEATS);
    check((await pictures.difference(oneSeat, twoSeats)) > 0.05, 'the add-a-player button seats another player');

    // The whole screen is the table's: the bands above and below the play
    // area (a 19.5:9 phone is taller than the table) are drawn, not bars of
    // one flat colour (a bar has a spread of 0, the drawn bands 2 and more).
    await page.screenshot({ path: tableShot, scale: 'css' });
    const band = (PHONE.height - PHONE.width * 19.2 / 10.8) / 2;
    const bands = [{ x: 0, y: 0, width: PHONE.width, height: band },
                   { x: 0, y: PHONE.height - band, width: PHONE.width, height: band }];
    let flattest = Infinity;
    for (const clip of bands) flattest = Math.min(flattest, await pictures.spread(await shot(clip)));
    console.log(`     the bands' spread of brightness: ${flattest.toFixed(1)} at the flattest`);
    check(band > 40 && flattest > 1, `the table fills the whole screen, edge to edge (${path.relative(process.cwd(), tableShot)})`);

    await tap(TABLE_BACK);
    check((await pictures.difference(menu, await shot(MENU_BUTTONS))) < 0.05, 'the arrow goes back to the menu');

    await playSideways(browser, server.url, pictures, check);

    // Where a page has no Web Locks, the tabs ask each other over a
    // BroadcastChannel: the second one is told to close the first and
    // reload, and its game does not start.
    const unlocked = await phoneContext(browser, { locale: 'vi-VN' });
    await unlocked.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
    const firstTab = await unlocked.newPage();
    await firstTab.goto(server.url);
    await firstFrameMs(firstTab);
    const secondTab = await unlocked.newPage();
    await secondTab.addInitScript(countPainterWork);
    await secondTab.goto(server.url);
    await secondTab.waitForTimeout(BUSY_MS);
    check(await tabWaits(secondTab, 'tải lại'), 'without Web Locks, a second tab says the table is open in another tab and does not start and keeps its raster workers idle');
    await unlocked.close();

    // The worker installs the site whole or not at all; one that does not
    // get there fails here rather than leaving the run waiting.
    const active = await page.evaluate((ms) => Promise.race([navigator.serviceWorker.ready.then(() => true),
                                                         new Promise((done) => setTimeout(() => done(false), ms))]), WORKER_MS);
    if (!active) throw new Error(`no service worker active ${WORKER_MS / 1000} s after the first frame: the site cannot start offline`);
    await server.close();
    await context.setOffline(true);
    await page.reload();
    await menuShows('with no network, a reload still starts the game (service worker)');
    await tap(MENU_PLAY);
    await tap(TABLE_OPEN);
    check((await pictures.difference(twoSeats, await shot(SEATS))) < 0.05, 'after the reload the added player is still seated');

    // A page that goes away with the bowl down on a stake ends its table:
    // the stake goes back, and the journal has it refunded with the round
    // drawn over it.
    await tap(CELL_BAU);
    check((await pictures.difference(twoSeats, await shot(SEATS))) > 0.01, 'a stake leaves the balance');
    await tap(TABLE_OPEN);
    await page.reload();
    await menuShows('after a reload with the bowl down on a stake, the game starts again');
    await tap(MENU_PLAY);
    await tap(TABLE_OPEN);
    check((await pictures.difference(twoSeats, await shot(SEATS))) < 0.05, 'the stake left on the table went back to its player');
    await tap(TABLE_CHECK);
    const [journal] = await Promise.all([page.waitForEvent('download', { timeout: DOWNLOAD_MS }), tap(CHECK_SAVE)]);
    const lines = fs.readFileSync(await journal.path(), 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l));
    check(lines.some((l) => l.abandoned && l.refunded && l.bets.length === 1 && !l.payouts),
          'the journal has the stake refunded with the round drawn over it');

    // One tab plays the kept table: a second tab of the site says the
    // table is open in another tab, and its game does not start (so it
    // writes nothing) until the first tab is closed.
    const second = await context.newPage();
    second.on('pageerror', (e) => errors.push(String(e)));
    await second.addInitScript(countPainterWork);
    await second.goto(server.url);
    await second.waitForTimeout(BUSY_MS);
    check(await tabWaits(second, 'thẻ khác'), 'a second tab says the table is open in another tab, does not start and keeps its raster workers idle');
    await page.close();
    await firstFrameMs(second);
    check(!(await second.isVisible('#status')), 'once the first tab is closed, the second one starts the game');
  } catch (e) {
    check(false, `the run went through (${e.message.split('\n')[0]})`);
  } finally {
    for (const [locale, words] of SCREEN_READER) await screenReaderRound(browser, site, locale, words);
    await workersDrawTheSame(browser, site);
    check(errors.length === 0, `no error in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await browser.close();
    await server.close().catch(() => {});
  }
  console.log(`browser: ${passes} passed, ${failures} failed`);
  if (failures) {
    console.log(`baucua: ${failures} browser check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(`baucua: the browser test could not run (${e.message})`);
  process.exit(1);
});
