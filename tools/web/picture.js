// What the page's canvas shows, held against a snapshot of quib-replay: each pixel of the snapshot
// a square of whole device pixels of the canvas.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

// Runs in the page. Waits until the canvas shows the expected picture at the scale (at any whole
// scale when the scale is 0), reading its pixels from its own context: encoding and decoding a
// PNG at every look, for seconds on end, starved and at last crashed a browser engine. Gives null,
// or the first difference and the picture shown then, as a PNG data URL.
async function ShowsInPage({expected, scale, timeout}) {
  const want = await new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      resolve(context.getImageData(0, 0, image.width, image.height));
    };
    image.onerror = reject;
    image.src = expected;
  });
  const canvas = document.getElementById('quib');
  const Differs = () => {
    const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const by = scale || got.width / want.width;
    if (!Number.isInteger(by) || got.width !== want.width * by || got.height !== want.height * by) {
      return `the canvas is ${got.width}x${got.height}, not ${scale ? `${want.width * scale}x${want.height * scale}`
                                                                   : `a whole scale of ${want.width}x${want.height}`}`;
    }
    for (let y = 0; y < got.height; ++y) {
      for (let x = 0; x < got.width; ++x) {
        const g = (y * got.width + x) * 4, w = (Math.floor(y / by) * want.width + Math.floor(x / by)) * 4;
        for (let k = 0; k < 4; ++k) {
          if (got.data[g + k] !== want.data[w + k]) {
            return `the first differing pixel is at ${x},${y}: ${got.data.slice(g, g + 4)} instead of ${want.data.slice(w, w + 4)}`;
          }
        }
      }
    }
    return null;
  };
  const end = performance.now() + timeout;
  for (;;) {
    const difference = Differs();
    if (difference === null) return null;
    if (performance.now() > end) return {difference, url: canvas.toDataURL('image/png')};
    await new Promise((resolve) => setTimeout(resolve, 15));
  }
}

// Waits until the page shows the PNG; fails with the first differing pixel, the page's picture
// saved as LABEL-page.png in the output folder. evaluate(body, argument) runs a function in the
// page and gives its result.
async function AwaitPicture(evaluate, png, {label, output, scale = 0, timeout = 20000}) {
  const expected = 'data:image/png;base64,' + fs.readFileSync(png).toString('base64');
  const result = await evaluate(ShowsInPage, {expected, scale, timeout});
  if (result !== null) {
    const file = path.join(output, `${label}-page.png`);
    fs.writeFileSync(file, Buffer.from(result.url.split(',')[1], 'base64'));
    assert.fail(`${label}: the page does not show ${png}: ${result.difference} (the page's picture: ${file})`);
  }
}

module.exports = {AwaitPicture};
