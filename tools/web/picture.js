// What the page's canvas shows, held against a snapshot of quib-replay: each pixel of the snapshot
// a square of whole device pixels of the canvas.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

// Runs in the page. Waits until the canvases show the expected picture at the scale (at any
// whole scale when the scale is 0), each its part of the window: parts [{id, x, width}], the
// canvas of that id showing the window's columns x to x + width - 1, by default the canvas #quib
// showing it whole. Reads their pixels from their own contexts: encoding and decoding a PNG at
// every look, for seconds on end, starved and at last crashed a browser engine. Gives null, or the
// first difference and the picture the part showed then, as a PNG data URL.
async function ShowsInPage({expected, scale, timeout, parts}) {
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
  const shown = parts || [{id: 'quib', x: 0, width: want.width}];
  const Differs = (part) => {
    const canvas = document.getElementById(part.id);
    const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const by = scale || got.width / part.width;
    if (!Number.isInteger(by) || got.width !== part.width * by || got.height !== want.height * by) {
      return `#${part.id} is ${got.width}x${got.height}, not ${scale ? `${part.width * scale}x${want.height * scale}`
                                                                   : `a whole scale of ${part.width}x${want.height}`}`;
    }
    for (let y = 0; y < got.height; ++y) {
      for (let x = 0; x < got.width; ++x) {
        const g = (y * got.width + x) * 4, w = (Math.floor(y / by) * want.width + part.x + Math.floor(x / by)) * 4;
        for (let k = 0; k < 4; ++k) {
          if (got.data[g + k] !== want.data[w + k]) {
            return `the first differing pixel of #${part.id} is at ${x},${y}: ${got.data.slice(g, g + 4)} instead of ${want.data.slice(w, w + 4)}`;
          }
        }
      }
    }
    return null;
  };
  const end = performance.now() + timeout;
  for (;;) {
    let differing = null, difference = null;
    for (const part of shown) {
      difference = Differs(part);
      if (difference !== null) {
        differing = part;
        break;
      }
    }
    if (differing === null) return null;
    if (performance.now() > end) return {difference, url: document.getElementById(differing.id).toDataURL('image/png')};
    await new Promise((resolve) => setTimeout(resolve, 15));
  }
}

// Waits until the page shows the PNG (in parts, if given); fails with the first differing pixel,
// the differing part's picture saved as LABEL-page.png in the output folder. evaluate(body,
// argument) runs a function in the page and gives its result.
async function AwaitPicture(evaluate, png, {label, output, scale = 0, timeout = 20000, parts = null}) {
  const expected = 'data:image/png;base64,' + fs.readFileSync(png).toString('base64');
  const result = await evaluate(ShowsInPage, {expected, scale, timeout, parts});
  if (result !== null) {
    const file = path.join(output, `${label}-page.png`);
    fs.writeFileSync(file, Buffer.from(result.url.split(',')[1], 'base64'));
    assert.fail(`${label}: the page does not show ${png}: ${result.difference} (the page's picture: ${file})`);
  }
}

// Upright, the calculator and the game area each on a canvas of its own.
const Stacked = [{id: 'quib', x: 0, width: 168}, {id: 'quib-game', x: 176, width: 144}];

module.exports = {AwaitPicture, Stacked};
