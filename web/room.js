// The room's wires between phones: WebRTC data channels with no server,
// fetched by the page's Module.baucuaRoom (index.html) the first time the
// game opens or joins a room, never on the first visit.
//
// The host makes one RTCPeerConnection per guest with one ordered,
// reliable data channel; each side waits for its ICE candidates to be
// gathered and shows its whole description as a QR text: `BAUCUA1 JOIN `
// (the host's offer) or `BAUCUA1 ANSWER ` (a guest's answer) and then only
// what the other side needs to rebuild the SDP, packed in binary and
// written in base 45 (the QR code's alphanumeric letters, RFC 9285):
//
//   byte 0        format 1 in the high nibble; the DTLS role in the low
//                 bits (0 actpass, 1 active, 2 passive)
//   [answer only] the offer's ICE user fragment, packed as below: which
//                 of the host's join codes this answers
//   ufrag, pwd    a count of ICE letters, then the letters 6 bits each
//                 (the base 64 alphabet, which is ICE's), most significant
//                 bit first, padded to a byte
//   32 bytes      the DTLS certificate's SHA-256 fingerprint
//   1 byte        the number of candidates, then each: 1 byte (bits 0-1
//                 the address's kind: 0 IPv4, 1 IPv6, 2 an mDNS name
//                 `<uuid>.local`; bits 2-3 the type: host, srflx, prflx,
//                 relay), the address (4, 16 or 16 bytes), the UDP port
//                 (2 bytes, big-endian)
//
// Everything else in the SDP (the data channel's m-line, mid 0, the SCTP
// port 5000, the priorities) is the same on every phone and rebuilt.
//
// The game talks to a wire through open/offer/accept/answer/send/close/drop
// with a numeric wire id; what happens comes back through the wire's
// report(kind, link, text), kind one of 'JoinText', 'AnswerText',
// 'Opened', 'Line', 'Closed', 'Failed' (app/game/room_wire.h).

export const JOIN = 'BAUCUA1 JOIN ';
export const ANSWER = 'BAUCUA1 ANSWER ';
const FORMAT = 1;
const CONNECT_MS = 10000;       // from an accepted answer to an open channel, on the host
const GUEST_WAIT_MS = 180000;   // from a shown answer to an open channel: the host must scan it first
const GATHER_MS = 5000;         // ICE gathering stops waiting here and uses what it has
const MAX_CANDIDATES = 6;       // the code carries at most these (IPv4 first)
const MAX_UNANSWERED = 8;       // join codes kept waiting for an answer; a newer one ends the oldest
const CHANNEL = 'baucua';

// The words for the player, in the page's language (the game sets it).
// Short: the game shows them inside its own sentence.
const WORDS = {
  vi: {
    unreachable: 'đã 10 giây; hãy dùng chung Wi-Fi hoặc điểm phát',
    notScanned: 'chủ bàn chưa quét mã này trong 3 phút',
    lost: 'mất kết nối',
    badCode: 'mã đọc chưa trọn; hãy quét lại',
    otherCode: 'mã trả lời này cho một mã tham gia cũ',
    noWebRtc: 'trình duyệt này không có WebRTC',
  },
  en: {
    unreachable: 'no link 10 s after the scan; use one Wi-Fi or hotspot',
    notScanned: 'the host did not scan this code within 3 minutes',
    lost: 'the connection dropped',
    badCode: 'the code was not read whole; scan it again',
    otherCode: 'this answer is for an older join code',
    noWebRtc: 'this browser has no WebRTC',
  },
};
export function words(what) {
  const language = (document.documentElement.lang || 'vi').slice(0, 2);
  return (WORDS[language] || WORDS.vi)[what];
}

// ---- Base 45 (RFC 9285): two bytes in three letters of the QR code's
// alphanumeric set.
const B45 = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:';

export function toBase45(bytes) {
  let out = '';
  for (let i = 0; i + 1 < bytes.length; i += 2) {
    let n = bytes[i] * 256 + bytes[i + 1];
    for (let k = 0; k < 3; ++k, n = Math.floor(n / 45)) out += B45[n % 45];
  }
  if (bytes.length % 2) {
    const n = bytes[bytes.length - 1];
    out += B45[n % 45] + B45[Math.floor(n / 45)];
  }
  return out;
}

// The bytes of `text`, or null when it is not base 45.
export function fromBase45(text) {
  if (text.length % 3 === 1) return null;
  const out = [];
  for (let i = 0; i < text.length; i += 3) {
    const chunk = text.slice(i, i + 3);
    let n = 0;
    for (let k = chunk.length - 1; k >= 0; --k) {
      const d = B45.indexOf(chunk[k]);
      if (d < 0) return null;
      n = n * 45 + d;
    }
    if (chunk.length === 3) {
      if (n > 0xffff) return null;
      out.push(n >> 8, n & 0xff);
    } else {
      if (n > 0xff) return null;
      out.push(n);
    }
  }
  return Uint8Array.from(out);
}

// ---- The description's parts, packed.
const ICE_LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const ROLES = ['actpass', 'active', 'passive'];
const TYPES = ['host', 'srflx', 'prflx', 'relay'];
const KINDS = { ipv4: 0, ipv6: 1, mdns: 2 };
const KIND_BYTES = [4, 16, 16];

class Writer {
  constructor() { this.bytes = []; }
  byte(b) { this.bytes.push(b & 0xff); }
  all(list) { for (const b of list) this.byte(b); }
  letters(text) {
    if (text.length > 255 || [...text].some((c) => !ICE_LETTERS.includes(c))) throw new Error(`not an ICE credential: ${text}`);
    this.byte(text.length);
    let acc = 0, bits = 0;
    for (const c of text) {
      acc = (acc << 6) | ICE_LETTERS.indexOf(c);
      bits += 6;
      if (bits >= 8) { bits -= 8; this.byte(acc >> bits); acc &= (1 << bits) - 1; }
    }
    if (bits) this.byte(acc << (8 - bits));
  }
}

class Reader {
  constructor(bytes) { this.bytes = bytes; this.at = 0; }
  byte() {
    if (this.at >= this.bytes.length) throw new Error('the code ends early');
    return this.bytes[this.at++];
  }
  take(n) { return Array.from({ length: n }, () => this.byte()); }
  letters() {
    const n = this.byte();
    let out = '', acc = 0, bits = 0;
    while (out.length < n) {
      if (bits < 6) { acc = (acc << 8) | this.byte(); bits += 8; }
      bits -= 6;
      out += ICE_LETTERS[(acc >> bits) & 63];
      acc &= (1 << bits) - 1;
    }
    return out;
  }
}

function packAddress(address) {
  const mdns = /^([0-9a-f]{8})-([0-9a-f]{4})-([0-9a-f]{4})-([0-9a-f]{4})-([0-9a-f]{12})\.local$/i.exec(address);
  if (mdns) return { kind: KINDS.mdns, bytes: hexBytes(mdns.slice(1).join('')) };
  if (/^\d+\.\d+\.\d+\.\d+$/.test(address)) return { kind: KINDS.ipv4, bytes: address.split('.').map(Number) };
  if (address.includes(':')) {
    const [head, tail] = address.split('::');
    const groups = (s) => (s ? s.split(':') : []);
    const h = groups(head), t = tail === undefined ? [] : groups(tail);
    const all = [...h, ...Array(8 - h.length - t.length).fill('0'), ...t];
    if (all.length !== 8) return null;
    return { kind: KINDS.ipv6, bytes: all.flatMap((g) => [parseInt(g, 16) >> 8, parseInt(g, 16) & 0xff]) };
  }
  return null;  // an address this code cannot carry
}

function unpackAddress(kind, b) {
  if (kind === KINDS.ipv4) return b.join('.');
  const hex = b.map((x) => x.toString(16).padStart(2, '0')).join('');
  if (kind === KINDS.ipv6) return hex.match(/.{4}/g).map((g) => g.replace(/^0+(?=.)/, '')).join(':');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}.local`;
}

const hexBytes = (hex) => hex.match(/../g).map((h) => parseInt(h, 16));

// The parts of a gathered description that the other side needs:
// { ufrag, pwd, fingerprint (32 bytes), role, candidates: [{ type,
// address, port }] }, UDP candidates of component 1 only.
export function partsOf(sdp) {
  const one = (re) => { const m = re.exec(sdp); return m ? m[1].trim() : null; };
  const fingerprint = one(/^a=fingerprint:sha-256 ([0-9A-Fa-f:]+)/m);
  const parts = {
    ufrag: one(/^a=ice-ufrag:(.+)$/m), pwd: one(/^a=ice-pwd:(.+)$/m),
    fingerprint: fingerprint && hexBytes(fingerprint.replace(/:/g, '')), role: one(/^a=setup:(\w+)/m),
    candidates: [],
  };
  if (!parts.ufrag || !parts.pwd || !parts.fingerprint || parts.fingerprint.length !== 32 || !ROLES.includes(parts.role))
    throw new Error('the browser gave a description without ICE credentials or a SHA-256 fingerprint');
  const seen = new Set();
  for (const m of sdp.matchAll(/^a=candidate:\S+ (\d+) (\w+) \d+ (\S+) (\d+) typ (\w+)/gm)) {
    const [, component, protocol, address, port, type] = m;
    const key = `${address} ${port}`;
    if (component !== '1' || protocol.toLowerCase() !== 'udp' || !TYPES.includes(type) || seen.has(key)) continue;
    if (!packAddress(address)) continue;
    seen.add(key);
    parts.candidates.push({ type, address, port: Number(port) });
  }
  parts.candidates.sort((a, b) => packAddress(a.address).kind - packAddress(b.address).kind);
  parts.candidates.length = Math.min(parts.candidates.length, MAX_CANDIDATES);
  return parts;
}

// `parts` (and, for an answer, the offer's ufrag) as a QR text.
export function encode(parts, offerUfrag = null) {
  const w = new Writer();
  w.byte((FORMAT << 4) | ROLES.indexOf(parts.role));
  if (offerUfrag !== null) w.letters(offerUfrag);
  w.letters(parts.ufrag);
  w.letters(parts.pwd);
  w.all(parts.fingerprint);
  w.byte(parts.candidates.length);
  for (const c of parts.candidates) {
    const a = packAddress(c.address);
    w.byte(a.kind | (TYPES.indexOf(c.type) << 2));
    w.all(a.bytes);
    w.byte(c.port >> 8);
    w.byte(c.port);
  }
  return (offerUfrag === null ? JOIN : ANSWER) + toBase45(w.bytes);
}

// The parts of a QR text (and `offerUfrag` for an answer), or null when it
// is not a whole code of that kind.
export function decode(text, kind) {
  const prefix = kind === 'answer' ? ANSWER : JOIN;
  if (typeof text !== 'string' || !text.startsWith(prefix)) return null;
  const bytes = fromBase45(text.slice(prefix.length));
  if (!bytes) return null;
  try {
    const r = new Reader(bytes);
    const head = r.byte();
    if (head >> 4 !== FORMAT || (head & 15) >= ROLES.length) return null;
    const parts = { role: ROLES[head & 15] };
    if (kind === 'answer') parts.offerUfrag = r.letters();
    parts.ufrag = r.letters();
    parts.pwd = r.letters();
    parts.fingerprint = r.take(32);
    parts.candidates = [];
    for (let n = r.byte(); n > 0; --n) {
      const b = r.byte(), kindOf = b & 3, type = TYPES[(b >> 2) & 3];
      if (kindOf >= KIND_BYTES.length) return null;
      const address = unpackAddress(kindOf, r.take(KIND_BYTES[kindOf]));
      parts.candidates.push({ type, address, port: (r.byte() << 8) | r.byte() });
    }
    if (r.at !== bytes.length || parts.ufrag.length < 4 || parts.pwd.length < 22) return null;
    return parts;
  } catch (e) {
    return null;
  }
}

// A whole SDP for the other side's description from its parts.
const TYPE_PREFERENCE = { host: 126, prflx: 110, srflx: 100, relay: 0 };
export function sdpOf(parts) {
  const fingerprint = parts.fingerprint.map((b) => b.toString(16).padStart(2, '0').toUpperCase()).join(':');
  const lines = [
    'v=0', `o=- ${Date.now()} 2 IN IP4 127.0.0.1`, 's=-', 't=0 0', 'a=group:BUNDLE 0', 'a=msid-semantic: WMS',
    'm=application 9 UDP/DTLS/SCTP webrtc-datachannel', 'c=IN IP4 0.0.0.0',
    ...parts.candidates.map((c, i) => {
      const priority = TYPE_PREFERENCE[c.type] * 2 ** 24 + (65535 - i) * 2 ** 8 + 255;
      return `a=candidate:${i + 1} 1 udp ${priority} ${c.address} ${c.port} typ ${c.type} generation 0`;
    }),
    'a=end-of-candidates',
    `a=ice-ufrag:${parts.ufrag}`, `a=ice-pwd:${parts.pwd}`, `a=fingerprint:sha-256 ${fingerprint}`,
    `a=setup:${parts.role}`, 'a=mid:0', 'a=sctp-port:5000', 'a=max-message-size:262144',
  ];
  return lines.join('\r\n') + '\r\n';
}

// ---- The wires. A wire is the game's RoomWire: on the host, one link per
// guest (1, 2, ...); on a guest, link 0 to its host.
const wires = new Map();  // wire id -> { report, links: Map(link -> state), next }

// A page going away (closed, reloaded, left) closes its connections, so
// the other phones see them end at once rather than when the connection
// times out.
window.addEventListener('pagehide', () => { for (const wire of [...wires.keys()]) drop(wire); });

export function open(wire, report) {
  if (!wires.has(wire)) wires.set(wire, { id: wire, report, links: new Map(), next: 1 });
}

// Ends every link of the wire, telling nothing more.
export function drop(wire) {
  const w = wires.get(wire);
  if (!w) return;
  wires.delete(wire);
  for (const l of w.links.values()) end(l);
}

function end(l) {
  l.ended = true;
  clearTimeout(l.timer);
  if (l.channel) l.channel.onclose = l.channel.onmessage = l.channel.onopen = null;
  if (l.pc) { l.pc.onconnectionstatechange = null; l.pc.close(); }
}

// Whether `l` is still the wire's link `link` (not closed or replaced).
const live = (w, link, l) => wires.get(w.id) === w && w.links.get(link) === l && !l.ended;

// The link ends with `kind` ('Failed' before it opened, 'Closed' after)
// and the words for `what`.
function finish(w, link, l, what, why) {
  if (!live(w, link, l)) return;
  end(l);
  w.links.delete(link);
  if (why) console.warn(`baucua: room link ${link}: ${why}`);
  w.report(l.opened ? 'Closed' : 'Failed', link, words(l.opened ? 'lost' : what));
}

// Resolves once the connection has gathered its candidates (or after
// GATHER_MS with what it has: a network interface that never answers).
function gathered(pc) {
  if (pc.iceGatheringState === 'complete') return Promise.resolve();
  return new Promise((done) => {
    const timer = setTimeout(done, GATHER_MS);
    pc.addEventListener('icegatheringstatechange', () => {
      if (pc.iceGatheringState === 'complete') { clearTimeout(timer); done(); }
    });
  });
}

function watch(w, link, l, channel) {
  l.channel = channel;
  channel.onopen = () => {
    if (!live(w, link, l)) return;
    clearTimeout(l.timer);
    l.opened = true;
    w.report('Opened', link, '');
  };
  channel.onmessage = (e) => { if (live(w, link, l)) w.report('Line', link, String(e.data)); };
  channel.onclose = () => finish(w, link, l, 'unreachable', 'the channel closed');
  if (channel.readyState === 'open') channel.onopen();  // a guest's channel may come open
}

function connection(w, link, l) {
  l.pc = new RTCPeerConnection({ iceServers: [] });
  l.pc.onconnectionstatechange = () => {
    if (l.pc.connectionState === 'failed') finish(w, link, l, 'unreachable', 'the connection failed');
  };
  return l.pc;
}

// This side's description once gathered, as its parts; null (and the link
// failed) when it has no candidate: a phone on no network at all.
async function described(w, link, l) {
  await gathered(l.pc);
  if (!live(w, link, l)) return null;
  const parts = partsOf(l.pc.localDescription.sdp);
  if (parts.candidates.length) return parts;
  finish(w, link, l, 'unreachable', 'no network address to offer');
  return null;
}

const wireOf = (wire) => wires.get(wire);

// What a link's set-up that threw reports: a browser without WebRTC, or
// one that refused this connection.
const failure = (w, link, l) => (e) =>
  finish(w, link, l, typeof RTCPeerConnection === 'undefined' ? 'noWebRtc' : 'unreachable', String(e));

// Host: a new link and its join code (JoinText with the link). The
// oldest join code past MAX_UNANSWERED still unanswered ends, untold: its
// answer is then refused as one for another code.
export function offer(wire) {
  const w = wireOf(wire);
  if (!w) return;
  const waiting = [...w.links].filter(([, l]) => !l.answered);
  if (waiting.length >= MAX_UNANSWERED) close(wire, waiting[0][0]);
  const link = w.next++;
  const l = { pc: null, channel: null, timer: 0, opened: false, ended: false, ufrag: null, answered: false };
  w.links.set(link, l);
  (async () => {
    const pc = connection(w, link, l);
    watch(w, link, l, pc.createDataChannel(CHANNEL, { ordered: true }));
    await pc.setLocalDescription(await pc.createOffer());
    const parts = await described(w, link, l);
    if (!parts) return;
    l.ufrag = parts.ufrag;
    w.report('JoinText', link, encode(parts));
  })().catch(failure(w, link, l));
}

// Host: a guest's answer code, for the link whose join code it answers;
// Opened within CONNECT_MS, or Failed.
export function accept(wire, text) {
  const w = wireOf(wire);
  if (!w) return;
  const parts = decode(text, 'answer');
  if (!parts) return w.report('Failed', 0, words('badCode'));
  const found = [...w.links].find(([, l]) => l.ufrag === parts.offerUfrag && !l.answered && !l.ended);
  if (!found) return w.report('Failed', 0, words('otherCode'));
  const [link, l] = found;
  l.answered = true;
  l.timer = setTimeout(() => finish(w, link, l, 'unreachable', `not open ${CONNECT_MS} ms after the answer`), CONNECT_MS);
  l.pc.setRemoteDescription({ type: 'answer', sdp: sdpOf(parts) }).catch(failure(w, link, l));
}

// Guest: the host's join code; AnswerText, then Opened once the host has
// scanned the answer (or Failed after GUEST_WAIT_MS). A new join code
// replaces the link to the last one.
export function answer(wire, text) {
  const w = wireOf(wire);
  if (!w) return;
  const host = decode(text, 'join');
  if (!host) return w.report('Failed', 0, words('badCode'));
  if (w.links.has(0)) end(w.links.get(0));
  const l = { pc: null, channel: null, timer: 0, opened: false, ended: false };
  w.links.set(0, l);
  (async () => {
    const pc = connection(w, 0, l);
    pc.ondatachannel = (e) => { if (live(w, 0, l)) watch(w, 0, l, e.channel); };
    await pc.setRemoteDescription({ type: 'offer', sdp: sdpOf(host) });
    await pc.setLocalDescription(await pc.createAnswer());
    const mine = await described(w, 0, l);
    if (!mine) return;
    l.timer = setTimeout(() => finish(w, 0, l, 'notScanned', `not open ${GUEST_WAIT_MS} ms after the answer`), GUEST_WAIT_MS);
    w.report('AnswerText', 0, encode(mine, host.ufrag));
  })().catch(failure(w, 0, l));
}

// One line to the link's other phone; dropped (and logged) when the link
// is not open.
export function send(wire, link, line) {
  const w = wireOf(wire);
  const l = w && w.links.get(link);
  if (l && l.channel && l.channel.readyState === 'open') return l.channel.send(line);
  console.warn(`baucua: a line for room link ${link}, which is not open, was dropped`);
}

// Ends the link; nothing more is told of it.
export function close(wire, link) {
  const w = wireOf(wire);
  const l = w && w.links.get(link);
  if (!l) return;
  end(l);
  w.links.delete(link);
}
