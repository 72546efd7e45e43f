// A room of four phones in real browsers: one host and three guests, each
// its own Chromium, on a network of their own inside the test's namespace
// (browser.js lanInNamespace). Every QR code goes from one screen to the
// other phone's camera: the test screenshots the code where the game draws
// it and paints it on the other page's camera (room_camera.js), so the
// game's own scanner reads real pixels. Real taps on the game's controls
// (where the page's button layer says each one lies): the host opens the
// room, each guest joins through the watch view (scan, answer, the host
// scans the answer), stakes from each guest show on the host's board, the
// host closes and opens, the payouts follow the rule on the host's board
// and in the open each guest received, each guest's check shows verified
// (green); a host whose outgoing open is altered by the test (a face
// flipped, in the data channel's send) raises the alarm (red) on every
// guest; a guest's page closed and reopened joins again with its seat and
// chips. Run it isolated:
//   tools/web/run-node.sh --isolated tests/web/room_test.js [SITE_DIR]
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve, launch, lanInNamespace, WEBRTC_FLAGS } = require('../../tools/web/browser.js');
const { ANIMALS, SETTLE_MS, WAIT_MS, HOST_QR, area, hostScript, guestScript, phone, seats, cellTotal, join, toGuestScreen } =
  require('../../tools/web/room_phones.js');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
const workDir = path.join(path.dirname(site), 'room-test');
const STAKES = [['Bau', 10], ['Ca', 20], ['Nai', 50]];  // guest i's stake in each round
const GUEST_CHECK = area(0, -5.66, 9.6, 0.9);  // app/scenes/room_guest_scene.cpp
const HOST_STATUS = area(0, -5.31, 8.8, 0.9);  // app/scenes/room_host_view.cpp
const COLOURS = { verified: [0x8b, 0xe0, 0x8b], alarm: [0xff, 0x5a, 0x4f] };
let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) ++passes;
  else ++failures;
}

// A page of its own that counts a screenshot's pixels near each colour.
async function colourCounter(browser) {
  const page = await browser.newPage();
  return async (png) => page.evaluate(async ([b64, named]) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = Object.assign(document.createElement('canvas'), { width: img.width, height: img.height });
    const g = c.getContext('2d');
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
  }, [png.toString('base64'), COLOURS]);
}

async function guestCheck(g, counter) {
  const png = await g.page.screenshot({ clip: GUEST_CHECK });
  const c = await counter(png);
  return c.verified > 20 && c.verified > c.alarm ? 'verified' : c.alarm > 20 ? 'alarm' : 'none';
}

// One round: each guest stakes, the host closes and opens. Returns the open
// each guest received and the host's board after it.
async function round(host, guests, counter, expectVerdict) {
  for (const [i, g] of guests.entries()) {
    const [animal, amount] = STAKES[i];
    await g.tap(`guestChip${amount}`, 100);
    await g.tap(`guestBet${animal}`, 100);
  }
  const staked = await host.waitFor('every guest\'s stake on the board', (c) =>
    STAKES.slice(0, guests.length).every(([animal, amount]) => cellTotal(c, animal) >= amount));
  const before = seats(staked);
  const opensBefore = await Promise.all(guests.map((g) => g.page.evaluate(() => window.testOpens.length)));
  await host.tap('play', 2500);  // closes: the lock, the reveals, the draw
  await host.tap('play', SETTLE_MS);  // opens
  const opens = [];
  for (const [i, g] of guests.entries()) {
    await g.page.waitForFunction((n) => window.testOpens.length > n, opensBefore[i], { timeout: WAIT_MS });
    opens.push(await g.page.evaluate(() => window.testOpens[window.testOpens.length - 1]));
  }
  // The seats show each player's gain for a moment, then the names again.
  const after = seats(await host.waitFor('the board settled', (c) => cellTotal(c, STAKES[0][0]) === 0 &&
                                           seats(c).every((s) => s.name && !/^[+−-]/.test(s.name))));
  const verdicts = [];
  for (const g of guests) {
    const end = Date.now() + WAIT_MS;
    let v = 'none';
    while ((v = await guestCheck(g, counter)) !== expectVerdict && Date.now() < end) await g.page.waitForTimeout(200);
    verdicts.push(v);
  }
  return { before, after, opens, verdicts, stakedCells: staked };
}

// The rule: a stake on an animal that shows n times wins n times the stake; one that does not show loses it.
const delta = (faces, animal, amount) => {
  const n = faces.filter((f) => ANIMALS[f] === animal).length;
  return n ? n * amount : -amount;
};

async function main() {
  fs.mkdirSync(workDir, { recursive: true });
  lanInNamespace();
  const server = await serve(site);
  const browsers = [], phones = [];
  const t0 = Date.now();
  try {
    const start = async (name, script) => {
      const b = await launch([...WEBRTC_FLAGS, '--use-fake-ui-for-media-stream']);
      browsers.push(b);
      const p = await phone(b, server, name, script, workDir);
      phones.push(p);
      await p.open();
      return p;
    };
    const host = await start('host', hostScript);
    const guests = [];
    for (const n of ['A', 'B', 'C']) guests.push(await start(`guest ${n}`, guestScript));
    const counter = await colourCounter(browsers[0]);

    await host.tap('play', SETTLE_MS);   // the menu's Play: the table
    await host.tap('play', SETTLE_MS);   // round 1 opens: a round before any guest
    await host.tap('room', SETTLE_MS);   // the room's panel and its join code
    const timing = [];
    const joined = [];
    for (const g of guests) {
      await toGuestScreen(g);
      joined.push(await join(host, g, timing));
    }
    // A seated guest's answer, one letter changed so that the camera reads it anew: it answers a
    // join code already used, and the host refuses it in red, in words.
    const reused = joined[2].answer.slice(0, -4) + (joined[2].answer.slice(-4, -3) === 'A' ? 'B' : 'A') + joined[2].answer.slice(-3);
    // First the next guest's join code, whose coming clears the host's line.
    const end = Date.now() + WAIT_MS;
    while ((await host.qr(HOST_QR, 'BAUCUA1 JOIN ')).text === joined[2].offer && Date.now() < end) await host.page.waitForTimeout(200);
    await host.show(execFileSync('qrencode', ['-t', 'PNG', '-l', 'M', '-s', '4', '-o', '-', reused]));
    let status = { alarm: 0 };
    while (status.alarm <= 20 && Date.now() < end) {
      await host.page.waitForTimeout(200);
      status = await counter(await host.page.screenshot({ clip: HOST_STATUS }));
    }
    fs.writeFileSync(path.join(workDir, 'host-used-answer.png'), await host.page.screenshot());
    check(status.alarm > 20, `an answer to a join code already used is refused on the host, in red (${status.alarm} red pixels)`);
    await host.tap('room', SETTLE_MS);  // the panel closes over the board
    const board = seats(await host.controls());
    // The seat after the host's own players, in the order they joined.
    board.slice(-3).forEach((seat, i) => { joined[i].seat = seat; });
    check(board.length >= 4 && new Set(joined.map((j) => j.seat.name)).size === 3 &&
          joined.every((j) => /^Guest \d+$/.test(j.seat.name) && j.seat.balance > 0),
          `three guests take seats on the host's board (${board.map((s) => s.words || `${s.name} ${s.balance}`).join(', ')})`);
    check(joined.every((j) => /^BAUCUA1 JOIN [0-9A-Z $%*+\-./:]+$/.test(j.offer) && /^BAUCUA1 ANSWER [0-9A-Z $%*+\-./:]+$/.test(j.answer)),
          `each join and answer code on screen reads as its text (${joined[0].offer.length} and ${joined[0].answer.length} letters)`);
    check(new Set(joined.map((j) => j.offer)).size === 3, 'the host shows a new join code for each guest');
    console.log(`     scan to answer on screen ${timing.map((t) => t.scanToAnswer).join(', ')} ms; ` +
                `answer on the host's camera to seated ${timing.map((t) => t.answerToSeated).join(', ')} ms`);

    const fair = await round(host, guests, counter, 'verified');
    check(STAKES.every(([animal, amount]) => cellTotal(fair.stakedCells, animal) === amount),
          'each guest\'s stake shows on the host\'s board, on its animal');
    const faces = fair.opens[0].faces;
    check(fair.opens.every((o) => JSON.stringify(o.faces) === JSON.stringify(faces) && o.round === fair.opens[0].round),
          `every guest receives the same open (round ${fair.opens[0].round}: ${faces.map((f) => ANIMALS[f]).join(' ')})`);
    check(fair.opens[0].contributions.length === 3, 'all three guests contribute to the round\'s seed');
    for (const [i, j] of joined.entries()) {
      const [animal, amount] = STAKES[i];
      const want = delta(faces, animal, amount);
      const result = fair.opens[i].results.find((r) => r.name === j.seat.name);
      const seat = fair.after.find((s) => s.name === j.seat.name);
      check(result && result.delta === want && seat && seat.balance === j.seat.balance + want && result.balance === seat.balance,
            `${guests[i].name} (${animal} ${amount}): paid ${want} by the rule, on the host's board and in its own open ` +
            `(${result && result.delta}, ${j.seat.balance} -> ${seat ? seat.balance : fair.after.map((x) => x.words || x.name).join(' / ')})`);
    }
    check(fair.verdicts.every((v) => v === 'verified'), `every guest's check shows verified (${fair.verdicts.join(', ')})`);

    await host.page.evaluate(() => { window.testFlip = true; });
    const flipped = await round(host, guests, counter, 'alarm');
    await host.page.evaluate(() => { window.testFlip = false; });
    check(flipped.verdicts.every((v) => v === 'alarm'), `a face flipped on the way raises the alarm on every guest (${flipped.verdicts.join(', ')})`);
    fs.writeFileSync(path.join(workDir, 'guest-alarm.png'), await guests[0].page.screenshot());
    fs.writeFileSync(path.join(workDir, 'host.png'), await host.page.screenshot());

    // Guest A's page closes and opens again: it joins again with its seat and chips.
    const a = guests[0];
    const kept = seats(await host.controls()).find((s) => s.name === joined[0].seat.name);
    await a.page.close();
    await host.page.waitForTimeout(SETTLE_MS);
    await a.open();
    await toGuestScreen(a);
    await host.tap('room', SETTLE_MS);
    await join(host, a);
    await host.tap('room', SETTLE_MS);
    const back = seats(await host.controls());
    check(back.length === board.length && back.some((s) => s.name === kept.name && s.balance === kept.balance),
          `a guest's page closed and reopened joins again with its seat and chips (${kept.name} ${kept.balance}; ` +
          `board: ${back.map((s) => `${s.name} ${s.balance}`).join(', ')})`);
    const again = await round(host, guests, counter, 'verified');
    check(again.verdicts.every((v) => v === 'verified'), `the next round is verified on every guest again (${again.verdicts.join(', ')})`);
    for (const p of [host, ...guests]) check(p.errors.length === 0, `${p.name}: no error on the page${p.errors.length ? ': ' + p.errors.join(' | ') : ''}`);
  } catch (e) {
    check(false, `the run went through (${e.message.split('\n')[0]})`);
    for (const p of phones) {
      const file = path.join(workDir, `${p.name.replace(' ', '-')}-at-fault.png`);
      if (p.page && !p.page.isClosed()) await p.page.screenshot({ path: file }).catch(() => {});
      if (p.log.length) console.log(`     ${p.name} said: ${p.log.slice(-8).join(' | ')}`);
    }
  } finally {
    for (const b of browsers) await b.close().catch(() => {});
    await server.close();
  }
  console.log(`room: ${passes} passed, ${failures} failed in ${((Date.now() - t0) / 1000).toFixed(0)} s`);
  if (failures) process.exit(1);
}

main().catch((e) => {
  console.error(`baucua: the room test could not run (${e.message})`);
  process.exit(1);
});
