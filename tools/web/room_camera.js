// A phone camera for the room test: the page's getUserMedia for video
// returns a stream of a canvas that the test paints with pictures of
// another page (a screenshot of its QR code), so the game's own scanner
// reads real pixels. Install with context.addInitScript(cameraScript);
// show a PNG (base 64) with page.evaluate((png) => window.testCamera.show(png), png);
// window.testCamera.shownAt is the time (Date.now) the last one showed.
'use strict';

function cameraScript() {
  const canvas = document.createElement('canvas');
  Object.assign(canvas, { width: 720, height: 960 });
  const g = canvas.getContext('2d');
  let picture = null;
  // The picture scaled to fit 90% of the frame, centred, on white; painted
  // again ten times a second so that the stream keeps giving frames.
  const paint = () => {
    g.fillStyle = '#fff';
    g.fillRect(0, 0, canvas.width, canvas.height);
    if (!picture) return;
    const k = 0.9 * Math.min(canvas.width / picture.width, canvas.height / picture.height);
    const w = picture.width * k, h = picture.height * k;
    g.imageSmoothingEnabled = false;
    g.drawImage(picture, (canvas.width - w) / 2, (canvas.height - h) / 2, w, h);
  };
  setInterval(paint, 100);
  window.testCamera = {
    async show(png) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      picture = img;
      paint();
      window.testCamera.shownAt = Date.now();
    },
    clear() { picture = null; paint(); },
  };
  const original = navigator.mediaDevices && navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
  if (!original) return;
  navigator.mediaDevices.getUserMedia = async (constraints) => {
    if (!constraints || !constraints.video) return original(constraints);
    paint();
    return canvas.captureStream(10);
  };
}

module.exports = { cameraScript };
