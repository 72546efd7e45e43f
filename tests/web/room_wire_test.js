// The room's wires (web/room.js) between separate Chromium processes on
// loopback, without the game: the join and answer codes (base 45 against
// RFC 9285's examples, the packed description read back whole, damaged
// and mismatched codes refused), a host and two guests each joined by
// their codes, lines both ways whole and in order (long ones, Vietnamese
// ones, many in a burst), a guest's page closed shows as Closed on the
// host, and an answer pointing at an address where nobody listens fails
// with the plain words. Run it isolated: the browsers get only loopback.
//   tools/web/run-node.sh --isolated tests/web/room_wire_test.js [SITE_DIR]
'use strict';

const path = require('path');
const { serve, launch, lanInNamespace, WEBRTC_FLAGS } = require('../../tools/web/browser.js');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
const WAIT_MS = 15000;

let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) ++passes;
  else ++failures;
}

// A phone: its own Chromium, a blank page of the site with room.js loaded
// and wire 1 open, its reports kept in window.events.
async function phone(server, language = 'en') {
  const browser = await launch(WEBRTC_FLAGS);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.route('**/blank.html', (r) => r.fulfill({ contentType: 'text/html', body: `<!doctype html><html lang="${language}"><body></body></html>` }));
  await page.goto(server.url + 'blank.html');
  await page.evaluate(async () => {
    window.room = await import('./room.js');
    window.events = [];
    room.open(1, (kind, link, text) => events.push({ kind, link, text, at: performance.now() }));
  });
  const events = (kind) => page.evaluate((k) => events.filter((e) => !k || e.kind === k), kind);
  const next = async (kind, after = 0) => {
    await page.waitForFunction(([k, n]) => events.filter((e) => e.kind === k).length > n, [kind, after], { timeout: WAIT_MS });
    return (await events(kind))[after];
  };
  return { browser, page, errors, events, next, call: (f, ...a) => page.evaluate(([f, a]) => room[f](1, ...a), [f, a]) };
}

// Codes without a connection: base 45 and the packing, in one page.
async function codes(p) {
  const got = await p.page.evaluate(() => {
    const rfc = [['AB', 'BB8'], ['Hello!!', '%69 VD92EX0'], ['base-45', 'UJCLQE7W581'], ['ietf!', 'QED8WEX0']];
    const bytes = (s) => new TextEncoder().encode(s);
    const text = (b) => new TextDecoder().decode(b);
    const fingerprint = Array.from({ length: 32 }, (_, i) => (i * 37 + 11) & 255);
    const parts = {
      ufrag: 'x/9+', pwd: 'AbCdEfGhIjKlMnOpQrStUvWx', fingerprint, role: 'actpass',
      candidates: [{ type: 'host', address: '192.168.1.23', port: 54321 },
                   { type: 'srflx', address: '2001:db8:0:0:0:0:0:1', port: 1 },
                   { type: 'host', address: '8f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0.local', port: 65535 }],
    };
    const join = room.encode(parts);
    const answer = room.encode({ ...parts, role: 'active' }, 'Zz09');
    const damaged = [
      ['cut short', join.slice(0, -3)],
      ['one letter changed to one base 45 has not', join.slice(0, -1) + 'a'],
      ['another prefix', join.replace('JOIN', 'JOYN')],
      ['a letter past 0xffff', room.JOIN + ':::'],
    ];
    return {
      rfc: rfc.map(([plain, coded]) => [plain, room.toBase45(bytes(plain)), coded, text(room.fromBase45(coded))]),
      join, back: room.decode(join, 'join'), parts,
      answerBack: room.decode(answer, 'answer'),
      crossed: [room.decode(join, 'answer'), room.decode(answer, 'join')],
      damaged: damaged.map(([what, t]) => [what, room.decode(t, 'join')]),
      sdp: room.sdpOf(room.decode(join, 'join')),
    };
  });
  for (const [plain, made, coded, back] of got.rfc)
    check(made === coded && back === plain, `base 45 of "${plain}" is "${coded}" and back (made "${made}", read "${back}")`);
  check(JSON.stringify({ ...got.back }) === JSON.stringify({ role: 'actpass', ufrag: got.parts.ufrag, pwd: got.parts.pwd,
                                                              fingerprint: got.parts.fingerprint, candidates: got.parts.candidates }),
        'a join code reads back as the parts it was made of (IPv4, IPv6, mDNS; host and srflx)');
  check(/^BAUCUA1 JOIN [0-9A-Z $%*+\-./:]+$/.test(got.join), 'a join code uses only the QR code\'s alphanumeric letters');
  check(got.answerBack && got.answerBack.offerUfrag === 'Zz09' && got.answerBack.role === 'active',
        'an answer code carries the ufrag of the join code it answers and its DTLS role');
  check(got.crossed.every((c) => c === null), 'a join code is not read as an answer, nor an answer as a join code');
  for (const [what, back] of got.damaged) check(back === null, `a damaged code is refused: ${what}`);
  check(/a=candidate:\d+ 1 udp \d+ 192\.168\.1\.23 54321 typ host/.test(got.sdp) && /a=setup:actpass/.test(got.sdp) &&
        /a=fingerprint:sha-256 0B:30:/.test(got.sdp), 'the rebuilt SDP holds the candidates, the role and the fingerprint');
}

// Host offers, guest answers, host accepts: both report Opened. Returns
// the host's link and the two codes.
async function join(host, guest, n) {
  await host.call('offer');
  const offer = await host.next('JoinText', n);
  await guest.call('answer', offer.text);
  const answer = await guest.next('AnswerText');
  const t0 = Date.now();
  await host.call('accept', answer.text);
  const opened = await host.next('Opened', n);
  await guest.next('Opened');
  return { link: opened.link, offer: offer.text, answer: answer.text, ms: Date.now() - t0, joinLink: offer.link };
}

// Lines both ways on an open link: whole, in order, in a burst.
async function lines(host, guest, link, name) {
  const sent = ['{"t":"hello"}', '{"name":"Bầu Cua Tôm Cá — Tết"}', 'x'.repeat(60000),
                ...Array.from({ length: 200 }, (_, i) => `{"n":${i}}`)];
  await host.page.evaluate(([l, all]) => all.forEach((line) => room.send(1, l, line)), [link, sent]);
  await guest.page.evaluate((all) => all.forEach((line) => room.send(1, 0, 'back ' + line)), sent);
  await guest.page.waitForFunction((n) => events.filter((e) => e.kind === 'Line').length >= n, sent.length, { timeout: WAIT_MS });
  await host.page.waitForFunction(([l, n]) => events.filter((e) => e.kind === 'Line' && e.link === l).length >= n,
                                  [link, sent.length], { timeout: WAIT_MS });
  const atGuest = (await guest.events('Line')).map((e) => e.text);
  const atHost = (await host.events('Line')).filter((e) => e.link === link).map((e) => e.text);
  check(JSON.stringify(atGuest) === JSON.stringify(sent), `${name}: the host's lines arrive whole and in order`);
  check(JSON.stringify(atHost) === JSON.stringify(sent.map((l) => 'back ' + l)), `${name}: its lines reach the host whole and in order`);
}

async function main() {
  lanInNamespace();
  const server = await serve(site);
  const phones = [];
  try {
    const host = await phone(server);
    const a = await phone(server), b = await phone(server, 'vi');
    phones.push(host, a, b);
    await codes(host);

    const first = await join(host, a, 0);
    console.log(`     join code ${first.offer.length} letters, answer ${first.answer.length}; open ${first.ms} ms after accept`);
    check(first.link === first.joinLink, 'the host\'s link opens under the number its join code came with');
    const second = await join(host, b, 1);
    check(second.link !== first.link, 'a second guest gets a link of its own');
    await lines(host, a, first.link, 'guest A');
    await lines(host, b, second.link, 'guest B');

    // An answer to a join code already used, and damaged codes, are refused with words.
    const before = (await host.events('Failed')).length;
    await host.call('accept', first.answer);
    await host.call('accept', first.answer.slice(0, -6));
    await b.call('answer', 'BAUCUA1 JOIN 123');
    await host.page.waitForFunction((n) => events.filter((e) => e.kind === 'Failed').length >= n + 2, before, { timeout: WAIT_MS });
    const refused = (await host.events('Failed')).slice(before).map((e) => e.text);
    check(/older join code/.test(refused[0]) && /not read whole/.test(refused[1]), `an used or damaged answer is refused in words (${refused.join(' | ')})`);
    const badJoin = await b.next('Failed');
    check(/đọc chưa trọn/.test(badJoin.text), `a damaged join code is refused in the page's language (${badJoin.text})`);

    // Guest A's page goes away: its link shows as Closed on the host.
    await a.page.close();
    const closed = await host.next('Closed');
    check(closed.link === first.link && /dropped/.test(closed.text), `a guest's closed page closes its link on the host (${closed.link}: ${closed.text})`);

    // An answer whose only candidate is a port where nobody listens: the host fails within its time, in words.
    await host.call('offer');
    const offer = await host.next('JoinText', 2);
    const c = await phone(server);
    phones.push(c);
    await c.call('answer', offer.text);
    const answer = await c.next('AnswerText');
    const nowhere = await c.page.evaluate((t) => {
      const parts = room.decode(t, 'answer');
      parts.candidates = [{ type: 'host', address: '127.0.0.1', port: 9 }];
      return room.encode(parts, parts.offerUfrag);
    }, answer.text);
    await c.page.close();
    const t0 = Date.now();
    await host.call('accept', nowhere);
    const failed = await host.next('Failed', before + 2);
    const ms = Date.now() - t0;
    check(failed.link === offer.link && /one Wi-Fi or hotspot/.test(failed.text) && ms >= 9000,
          `phones that cannot reach each other fail after about 10 s, in words (${ms} ms: ${failed.text})`);
    // Join codes left unanswered: the ninth ends the first, whose answer is then refused; the second still opens.
    const shown = (await host.events('JoinText')).length;
    for (let i = 0; i < 9; ++i) {
      await host.call('offer');
      await host.next('JoinText', shown + i);
    }
    const waiting = (await host.events('JoinText')).slice(shown).map((e) => e.text);
    const failedBefore = (await host.events('Failed')).length;
    const late = await host.page.evaluate((t) => {
      const parts = room.decode(t, 'join');
      return room.encode({ ...parts, role: 'active', ufrag: 'abcd', candidates: [{ type: 'host', address: '10.99.0.1', port: 9 }] }, parts.ufrag);
    }, waiting[0]);
    await host.call('accept', late);
    const refusedLate = await host.next('Failed', failedBefore);
    check(/older join code/.test(refusedLate.text), `the oldest of nine unanswered join codes is ended: its answer is refused (${refusedLate.text})`);
    const d = await phone(server);
    phones.push(d);
    await d.call('answer', waiting[1]);
    await host.call('accept', (await d.next('AnswerText')).text);
    check((await d.next('Opened')).link === 0, 'the second of them still opens');

    for (const p of [host, b]) check(p.errors.length === 0, `no error on the page${p.errors.length ? ': ' + p.errors.join(' | ') : ''}`);
  } catch (e) {
    check(false, `the run went through (${e.message.split('\n')[0]})`);
  } finally {
    for (const p of phones) await p.browser.close().catch(() => {});
    await server.close();
  }
  console.log(`room wires: ${passes} passed, ${failures} failed`);
  if (failures) process.exit(1);
}

main().catch((e) => {
  console.error(`baucua: the room wire test could not run (${e.message})`);
  process.exit(1);
});
