// Compares screenshots the way a person looking at them would: in a page of
// its own (not the game's), pixel by pixel, with a tolerance for the
// smoothing of edges.
'use strict';

const TOLERANCE = 24;  // of 255, per channel: a smaller change is "the same"

class Pictures {
  static async open(browser) {
    const page = await browser.newPage();
    await page.setContent(`<script>
      // The RGBA pixels of a PNG given in base 64.
      async function pixels(png) {
        const img = new Image();
        img.src = 'data:image/png;base64,' + png;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d', { willReadFrequently: true });
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, c.width, c.height);
      }
    </script>`);
    return new Pictures(page);
  }

  constructor(page) { this.page = page; }

  close() { return this.page.close(); }

  // The fraction of pixels (0..1) that differ between two PNGs of one size.
  difference(a, b) {
    return this.page.evaluate(async ([a, b, tolerance]) => {
      const [p, q] = [await pixels(a), await pixels(b)];
      if (p.width !== q.width || p.height !== q.height) return 1;
      let differ = 0;
      for (let i = 0; i < p.data.length; i += 4) {
        if (Math.abs(p.data[i] - q.data[i]) > tolerance || Math.abs(p.data[i + 1] - q.data[i + 1]) > tolerance ||
            Math.abs(p.data[i + 2] - q.data[i + 2]) > tolerance) ++differ;
      }
      return differ / (p.width * p.height);
    }, [a.toString('base64'), b.toString('base64'), TOLERANCE]);
  }

  // The spread of brightness in a PNG (standard deviation, 0..255): near 0
  // for a flat colour, tens for a drawn picture.
  spread(png) {
    return this.page.evaluate(async (png) => {
      const d = (await pixels(png)).data;
      let sum = 0, squares = 0;
      const n = d.length / 4;
      for (let i = 0; i < d.length; i += 4) {
        const y = 0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2];
        sum += y;
        squares += y * y;
      }
      return Math.sqrt(Math.max(0, squares / n - (sum / n) ** 2));
    }, png.toString('base64'));
  }
}

module.exports = { Pictures };
