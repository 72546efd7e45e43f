// The phone's camera read for QR codes: fetched by the page's
// Module.baucuaScan (index.html) the first time the game scans, never on
// the first visit. The rear camera's picture shows in a rectangle over the
// canvas; a few frames a second go to the browser's BarcodeDetector where
// it reads QR codes, else to our own reader (qr_reader.js/.wasm, loaded
// then). Each distinct text goes to onText once per start; a camera that
// cannot be had goes to onError(kind, what), kind one of 'denied',
// 'no-camera', 'insecure', 'busy', 'unavailable', 'failed'.

const READ_EVERY_MS = 200;  // between two reads of the camera's picture
const MAX_SIDE = 960;       // pixels: a larger frame is scaled down before our reader reads it

let session = null;   // the scan running now, null when stopped
let readers = null;   // Promise of a function (video) -> Promise<text or null>, made once

// The camera's errors as the game names them.
function errorKind(error) {
  switch (error && error.name) {
    case 'NotAllowedError':
    case 'SecurityError': return 'denied';
    case 'NotFoundError':
    case 'OverconstrainedError': return 'no-camera';
    case 'NotReadableError':
    case 'AbortError': return 'busy';
    default: return 'failed';
  }
}

function place(video, rect) {
  Object.assign(video.style, {
    left: `${rect.x}px`, top: `${rect.y}px`, width: `${rect.width}px`, height: `${rect.height}px`,
  });
}

function makeVideo(rect) {
  const video = document.createElement('video');
  video.muted = true;
  video.playsInline = true;  // iOS plays it in the page, not full screen
  video.setAttribute('playsinline', '');
  video.setAttribute('aria-hidden', 'true');
  Object.assign(video.style, {
    position: 'fixed', objectFit: 'cover', zIndex: 1, pointerEvents: 'none', background: '#000',
  });
  place(video, rect);
  return video;
}

async function detectorReader() {
  if (!('BarcodeDetector' in window)) return null;
  try {
    const formats = await BarcodeDetector.getSupportedFormats();
    if (!formats.includes('qr_code')) return null;
    const detector = new BarcodeDetector({ formats: ['qr_code'] });
    return async (video) => {
      const codes = await detector.detect(video);
      return codes.length ? codes[0].rawValue : null;
    };
  } catch (e) {
    console.warn(`baucua: the browser's QR detector does not work here (${e}); using our own reader`);
    return null;
  }
}

async function ownReader() {
  const { default: createQrReader } = await import('./qr_reader.js');
  const qr = await createQrReader();
  const canvas = document.createElement('canvas');
  const context = canvas.getContext('2d', { willReadFrequently: true });
  return async (video) => {
    const scale = Math.min(1, MAX_SIDE / Math.max(video.videoWidth, video.videoHeight));
    const width = Math.round(video.videoWidth * scale), height = Math.round(video.videoHeight * scale);
    if (width <= 0 || height <= 0) return null;
    if (canvas.width !== width || canvas.height !== height) Object.assign(canvas, { width, height });
    context.drawImage(video, 0, 0, width, height);
    const frame = qr._baucua_qr_frame(width, height);
    if (!frame) return null;
    qr.HEAPU8.set(context.getImageData(0, 0, width, height).data, frame);
    const text = qr._baucua_qr_read(width, height);
    return text ? qr.UTF8ToString(text) : null;
  };
}

// The reader to use, chosen once: a failed load is tried again next time.
function reader() {
  if (!readers) {
    readers = detectorReader().then((r) => r || ownReader());
    readers.catch(() => { readers = null; });
  }
  return readers;
}

function readLoop(s, read) {
  const step = async () => {
    if (session !== s) return;
    try {
      const text = s.video.readyState >= 2 ? await read(s.video) : null;
      if (session === s && text !== null && !s.seen.has(text)) {
        s.seen.add(text);
        s.onText(text);
      }
    } catch (e) {
      console.warn(`baucua: a camera frame could not be read (${e})`);
    }
    if (session === s) s.timer = setTimeout(step, READ_EVERY_MS);
  };
  step();
}

// Ends the scan `s` (if it still runs) and tells the game why.
function fail(s, kind, what) {
  if (session !== s) return;
  stop();
  s.onError(kind, what);
}

// Asks for the camera while the reader loads; the picture shows as soon as
// the camera gives it, the reading starts once both are there.
async function open(s) {
  if (!window.isSecureContext || !navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
    return fail(s, 'insecure', 'the camera needs an https page');
  }
  const loading = reader();
  loading.catch(() => {});  // seen below, once the camera is there
  let stream;
  try {
    stream = await navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment' }, audio: false });
  } catch (e) {
    return fail(s, errorKind(e), String(e));
  }
  if (session !== s) return stream.getTracks().forEach((t) => t.stop());  // stopped while asking
  s.stream = stream;
  s.video.srcObject = stream;
  document.body.appendChild(s.video);
  s.video.play().catch((e) => console.warn(`baucua: the camera's picture does not play (${e})`));
  let read;
  try {
    read = await loading;
  } catch (e) {
    return fail(s, 'unavailable', `the QR reader did not load (${e})`);
  }
  if (session === s) readLoop(s, read);
}

// Starts scanning with the camera's picture in `rect` ({x, y, width,
// height}, CSS pixels from the page's top left); while a scan runs, only
// moves the picture and takes the new callbacks.
export function start(rect, onText, onError) {
  if (session) {
    Object.assign(session, { onText, onError });
    return place(session.video, rect);
  }
  const s = { video: makeVideo(rect), seen: new Set(), stream: null, timer: 0, onText, onError };
  session = s;
  open(s).catch((e) => fail(s, 'failed', String(e)));
}

// Releases the camera and removes its picture.
export function stop() {
  const s = session;
  if (!s) return;
  session = null;
  clearTimeout(s.timer);
  if (s.stream) s.stream.getTracks().forEach((t) => t.stop());
  s.video.srcObject = null;
  s.video.remove();
}
