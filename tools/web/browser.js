// What the browser test and the benchmark share: a static server for a
// built site on localhost, Debian's chromium through playwright-core, and a
// phone-shaped page with touch.
'use strict';

const fs = require('fs');
const http = require('http');
const { execFileSync } = require('child_process');
const path = require('path');
const { chromium } = require('playwright-core');

const CHROMIUM = '/usr/lib/chromium/chromium';
// A tall phone: CSS pixels, and device pixels per CSS pixel.
const PHONE = { width: 390, height: 844, scale: 3 };

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves `dir` on a free localhost port. Resolves to { url, close(),
// requests } where requests counts the files served, by name. With
// { lastModified: true } it answers as most static hosts do: a
// Last-Modified date from the file's time, no Cache-Control, and 304 to a
// request whose If-Modified-Since is not older (the browser then keeps
// files by its own guess of how long they stay fresh).
function serve(dir, { lastModified = false } = {}) {
  const requests = {};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(path.resolve(dir))) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (statErr, stat) => {
      if (statErr || !stat.isFile()) {
        res.writeHead(404).end();
        return;
      }
      const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
      const since = Date.parse(req.headers['if-modified-since'] || '');
      if (lastModified && since >= modified.getTime()) {
        res.writeHead(304, { 'Last-Modified': modified.toUTCString() }).end();
        return;
      }
      fs.readFile(file, (err, body) => {
        if (err) {
          res.writeHead(404).end();
          return;
        }
        requests[path.basename(file)] = (requests[path.basename(file)] || 0) + 1;
        const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
        if (lastModified) headers['Last-Modified'] = modified.toUTCString();
        else headers['Cache-Control'] = 'no-cache';
        res.writeHead(200, headers);
        res.end(body);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const sockets = new Set();
      server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
      resolve({
        url: `http://localhost:${server.address().port}/`,
        requests,
        close: () => new Promise((done) => { for (const s of sockets) s.destroy(); server.close(done); }),
      });
    });
  });
}

// Chromium with WebGL on the CPU (no GPU is needed); `args` adds to its
// command line.
function launch(args = []) {
  if (!fs.existsSync(CHROMIUM)) throw new Error(`no ${CHROMIUM}; run tools/web/install-deps.sh`);
  return chromium.launch({
    executablePath: CHROMIUM,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...args],
  });
}

// A browser context shaped like a tall phone held upright, with touch, set
// to Vietnamese (the game follows the phone's language); `options` adds to
// or overrides playwright's context options.
function phoneContext(browser, options = {}) {
  return browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    isMobile: true,
    hasTouch: true,
    locale: 'vi-VN',
    ...options,
  });
}

// Milliseconds from navigation to the page's first drawn frame (the page
// marks it); rejects after `timeout` ms.
async function firstFrameMs(page, timeout = 15000) {
  await page.waitForFunction(() => performance.getEntriesByName('baucua-first-frame').length > 0, null,
                             { timeout, polling: 20 });
  return page.evaluate(() => performance.getEntriesByName('baucua-first-frame')[0].startTime);
}

// A network like a phone's Wi-Fi inside the test's own namespace (tools/web/
// run-node.sh --isolated): a veth pair, 10.99.0.1/24 and 10.99.0.2/24, and
// a default route through it, both ends in the namespace, so that WebRTC
// gathers a plain address as it does on a phone (with only loopback it
// gathers none) and nothing can leave this machine. Refuses to touch a
// namespace that has any interface but loopback. `WEBRTC_FLAGS` are the
// browser's: plain addresses rather than mDNS names, which need a
// multicast responder.
const LAN = ['link add bcwifi0 type veth peer name bcwifi1', 'addr add 10.99.0.1/24 dev bcwifi0',
             'addr add 10.99.0.2/24 dev bcwifi1', 'link set bcwifi0 up', 'link set bcwifi1 up',
             'route add default via 10.99.0.2'];
const WEBRTC_FLAGS = ['--disable-features=WebRtcHideLocalIpsWithMdns'];
function lanInNamespace() {
  const interfaces = execFileSync('ip', ['-o', 'link', 'show'], { encoding: 'utf8' }).split('\n').filter(Boolean)
    .map((line) => line.split(':')[1].trim().split('@')[0]);
  if (interfaces.includes('bcwifi0')) return;
  if (interfaces.some((n) => n !== 'lo'))
    throw new Error(`this needs a network namespace of its own (it has ${interfaces.join(', ')}): run it with tools/web/run-node.sh --isolated`);
  for (const command of LAN) execFileSync('ip', command.split(' '));
}

module.exports = { PHONE, serve, launch, phoneContext, firstFrameMs, lanInNamespace, WEBRTC_FLAGS };
