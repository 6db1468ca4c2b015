// The page in a real Chromium, clicked as a person clicks it, against quib-replay's snapshots of
// the same clicks and keys, pixel for pixel, at scale 1 and 2; the clipboard both ways; then its default
// scale, touch and failures.
// usage: node page_test.js WEB_FOLDER QUIB_REPLAY OUTPUT_FOLDER
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {Launch, ServeFolder} = require('../../tools/web/chromium.js');

const [webFolder, replay, output] = process.argv.slice(2);
fs.mkdirSync(output, {recursive: true});

// Client pixels of the keys and titles.
const Keys = {
  '7': [20, 40], '8': [52, 40], '1': [20, 88], '0': [20, 112], '×': [116, 64], '÷': [116, 40], '=': [84, 112],
  game: [148, 112], slots: [248, 20], reversi: [248, 52], pairs: [248, 84],
};

// Each run is one page from launch: its clicks, and the snapshots to hold the page to after them.
// The replay clicks at these times; the page waits for what the replay showed after each step.
const Runs = [
  {name: 'calculator', steps: [
    {clicks: [], snapshot: 'start'},
    {clicks: ['7', '×', '8', '='], snapshot: 'fifty-six'},
    {clicks: ['1', '÷', '0', '='], snapshot: 'error', tones: 1},
    {clicks: [['right', 84, 64]], snapshot: 'wide'},
    {clicks: ['game'], snapshot: 'menu'},
  ]},
  // The keyboard as a second hand on the keypad: X names in the replay, the browser's keys on the page.
  {name: 'keyboard', steps: [
    {clicks: [], snapshot: 'start'},
    {keys: ['7', 'asterisk', '8', 'Return'], snapshot: 'fifty-six'},
    {keys: ['1', 'KP_Divide', '0', 'KP_Enter'], snapshot: 'error'},
    {keys: ['Escape', '2', 'period', '5', 'minus', '1', 'equal'], snapshot: 'one-and-a-half'},
  ]},
  // The clipboard: a number pasted is typed, the result copied without the display's padding, and a
  // text that is no number beeps and changes nothing. The browser has one clipboard for all its
  // pages, so this run plays alone.
  {name: 'clipboard', alone: true, permissions: ['clipboard-read', 'clipboard-write'], steps: [
    {clicks: [], snapshot: 'start'},
    {clipboard: '42', keys: ['Escape', 'ctrl+v', 'asterisk', '2', 'Return', 'ctrl+c'], snapshot: 'eighty-four',
     copied: '84'},
    {clipboard: '4 2', keys: ['ctrl+v'], snapshot: 'not-a-number', tones: 1, copied: '4 2'},
    {clipboard: ' -1,234.5\n', keys: ['ctrl+v', 'plus', '1', 'equal', 'ctrl+c'], snapshot: 'grouped',
     copied: '-1149.5'},
  ]},
  {name: 'slots', steps: [{clicks: ['game', 'slots'], snapshot: 'at-rest', after: 2500}]},
  {name: 'reversi', steps: [{clicks: ['game', 'reversi'], snapshot: 'board', after: 4000}]},
  // The opening lasts about 12.3 s from the title to its prompt.
  {name: 'pairs', steps: [{clicks: ['game', 'pairs'], snapshot: 'prompt', after: 14000}]},
];
const ClickGap = 500;
// The browser's key for each X name above.
const BrowserKeys = {'7': '7', '8': '8', '2': '2', '5': '5', '1': '1', '0': '0', asterisk: '*', Return: 'Enter',
                     KP_Divide: 'NumpadDivide', KP_Enter: 'NumpadEnter', Escape: 'Escape',
                     period: '.', minus: '-', equal: '=', plus: '+', 'ctrl+v': ['Control', 'v'], 'ctrl+c': ['Control', 'c']};

function Click(click) {
  if (Array.isArray(click)) return {button: click[0], x: click[1], y: click[2]};
  return {button: 'left', x: Keys[click][0], y: Keys[click][1]};
}

// The replay's snapshots of a run, as PNG files.
function Snapshots(run) {
  let time = 1000;
  const lines = ['clock 00:00:00'];
  const files = {};
  for (const step of run.steps) {
    if (step.clipboard !== undefined) {
      lines.push(`${time} clipboard ${JSON.stringify(step.clipboard)}`);
      time += ClickGap;
    }
    for (const click of (step.clicks || []).map(Click)) {
      lines.push(`${time} click ${click.button} ${click.x} ${click.y}`);
      time += ClickGap;
    }
    for (const key of step.keys || []) {
      lines.push(`${time} key ${key}`);
      time += ClickGap;
    }
    time += step.after || 0;
    files[step.snapshot] = path.join(output, `${run.name}-${step.snapshot}-replay.png`);
    lines.push(`${time} snapshot ${files[step.snapshot]}`);
    time += ClickGap;
  }
  lines.push(`${time} close`);
  childProcess.execFileSync(replay, ['-'], {input: lines.join('\n') + '\n', stdio: ['pipe', 'ignore', 'inherit']});
  return files;
}

// Waits until the canvas, read through toDataURL, shows the PNG at the scale: true, or the
// first differing pixel (with the page's picture saved) once the time is up.
async function AwaitPicture(page, png, scale, label, timeout = 20000) {
  const expected = 'data:image/png;base64,' + fs.readFileSync(png).toString('base64');
  const result = await page.evaluate(async ({expected, scale, timeout}) => {
    const Pixels = (url) => new Promise((resolve, reject) => {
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
      image.src = url;
    });
    const want = await Pixels(expected);
    const Differs = (got) => {
      if (got.width !== want.width * scale || got.height !== want.height * scale) {
        return `the canvas is ${got.width}x${got.height}, not ${want.width * scale}x${want.height * scale}`;
      }
      for (let y = 0; y < got.height; ++y) {
        for (let x = 0; x < got.width; ++x) {
          const g = (y * got.width + x) * 4, w = (Math.floor(y / scale) * want.width + Math.floor(x / scale)) * 4;
          for (let k = 0; k < 4; ++k) {
            if (got.data[g + k] !== want.data[w + k]) {
              return `the first differing pixel is at ${x},${y}: ${got.data.slice(g, g + 4)} instead of ${want.data.slice(w, w + 4)}`;
            }
          }
        }
      }
      return null;
    };
    const canvas = document.getElementById('quib');
    const end = performance.now() + timeout;
    let difference = null, url = null;
    for (;;) {
      url = canvas.toDataURL('image/png');
      difference = Differs(await Pixels(url));
      if (difference === null || performance.now() > end) break;
      await new Promise((resolve) => setTimeout(resolve, 15));
    }
    return {difference, url};
  }, {expected, scale, timeout});
  if (result.difference !== null) {
    const file = path.join(output, `${label}-page.png`);
    fs.writeFileSync(file, Buffer.from(result.url.split(',')[1], 'base64'));
    assert.fail(`${label}: the page does not show ${png}: ${result.difference} (the page's picture: ${file})`);
  }
}

// A click at the middle of a client pixel, pressed for 60 ms, as a person's mouse makes it.
async function ClickCanvas(page, click, scale) {
  const box = await page.locator('#quib').boundingBox();
  const width = await page.evaluate(() => document.getElementById('quib').width);
  const perPixel = box.width * scale / width;
  const x = box.x + (click.x + 0.5) * perPixel, y = box.y + (click.y + 0.5) * perPixel;
  await page.mouse.move(x, y);
  await page.mouse.down({button: click.button});
  await page.waitForTimeout(60);
  await page.mouse.up({button: click.button});
}

async function Open(browser, query, options = {}) {
  const context = await browser.newContext({viewport: {width: 800, height: 600}, ...options});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  // Every tone the page starts, counted where the page makes it.
  await page.addInitScript(() => {
    window.quibTones = 0;
    if (window.AudioContext) {
      const start = OscillatorNode.prototype.start;
      OscillatorNode.prototype.start = function(...args) {
        ++window.quibTones;
        return start.apply(this, args);
      };
    }
  });
  await page.goto(query);
  return {context, page, errors};
}

// A key as a person types it, Ctrl held around the key where the browser's key is a pair.
async function Type(page, key) {
  const [modifier, name] = Array.isArray(BrowserKeys[key]) ? BrowserKeys[key] : [null, BrowserKeys[key]];
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.down(name);
  await page.waitForTimeout(60);
  await page.keyboard.up(name);
  if (modifier) await page.keyboard.up(modifier);
}

async function PlayRun(browser, address, run, files, scale) {
  const {context, page, errors} = await Open(browser, `${address}?scale=${scale}&clock=00:00:00`,
                                            run.permissions ? {permissions: run.permissions} : {});
  for (const step of run.steps) {
    if (step.clipboard !== undefined) {
      await page.evaluate((text) => navigator.clipboard.writeText(text), step.clipboard);
    }
    for (const click of (step.clicks || []).map(Click)) {
      await ClickCanvas(page, click, scale);
      await page.waitForTimeout(ClickGap - 60);
    }
    for (const key of step.keys || []) {
      await Type(page, key);
      await page.waitForTimeout(ClickGap - 60);
    }
    await AwaitPicture(page, files[step.snapshot], scale, `${run.name}-${step.snapshot}-scale-${scale}`);
    if (step.tones !== undefined) {
      assert.strictEqual(await page.evaluate(() => window.quibTones), step.tones, `${run.name}: the beeps heard`);
    }
    if (step.copied !== undefined) {
      assert.strictEqual(await page.evaluate(() => navigator.clipboard.readText()), step.copied,
                         `${run.name}: the clipboard after ${step.snapshot}`);
    }
  }
  assert.deepStrictEqual(errors, [], `${run.name} at scale ${scale}: the page reported errors`);
  await context.close();
}

async function Main() {
  const served = await ServeFolder(webFolder);
  const browser = await Launch();
  let failed = 0, passed = 0;
  const Check = async (name, body) => {
    try {
      await body();
      ++passed;
      console.log(`ok: ${name}`);
    } catch (error) {
      ++failed;
      console.log(`FAILED: ${name}\n  ${error.message}`);
    }
  };
  try {
    const snapshots = Runs.map(Snapshots);
    // The runs side by side, each page in a context of its own, then those that must play alone.
    const Play = (run, scale) => Check(`${run.name} at scale ${scale}`,
                                       () => PlayRun(browser, served.address, run, snapshots[Runs.indexOf(run)], scale));
    await Promise.all([1, 2].flatMap((scale) => Runs.filter((run) => !run.alone).map((run) => Play(run, scale))));
    for (const run of Runs.filter((run) => run.alone)) {
      for (const scale of [1, 2]) await Play(run, scale);
    }

    await Check('the default scale in an 800x600 viewport is 2, and the canvas keeps no context menu', async () => {
      const {context, page} = await Open(browser, served.address);
      await AwaitPicture(page, snapshots[0].start, 2, 'default-scale');
      const prevented = await page.evaluate(() => {
        const event = new MouseEvent('contextmenu', {bubbles: true, cancelable: true, button: 2});
        return !document.getElementById('quib').dispatchEvent(event);
      });
      assert.ok(prevented, 'a context menu would open over the canvas');
      await context.close();
    });

    await Check('a finger presses the left button and a two-finger tap the right', async () => {
      const {context, page} = await Open(browser, `${served.address}?scale=1&clock=00:00:00`, {hasTouch: true});
      await AwaitPicture(page, snapshots[0].start, 1, 'touch-start');
      const box = await page.locator('#quib').boundingBox();
      const cdp = await context.newCDPSession(page);
      const Touch = async (points) => {
        const at = points.map(([x, y]) => ({x: box.x + x + 0.5, y: box.y + y + 0.5}));
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at});
        await page.waitForTimeout(80);
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
        await page.waitForTimeout(ClickGap);
      };
      // 7 x 8 = and 1 / 0 = by finger, then two fingers widen the window.
      for (const key of ['7', '×', '8', '=']) await Touch([Keys[key]]);
      await AwaitPicture(page, snapshots[0]['fifty-six'], 1, 'touch-fifty-six');
      for (const key of ['1', '÷', '0', '=']) await Touch([Keys[key]]);
      await AwaitPicture(page, snapshots[0].error, 1, 'touch-error');
      await Touch([[84, 64], [100, 64]]);
      await AwaitPicture(page, snapshots[0].wide, 1, 'touch-wide');
      await context.close();
    });

    await Check('a browser without WebAssembly shows one sentence instead of the canvas', async () => {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.addInitScript(() => { delete window.WebAssembly; });
      await page.goto(served.address);
      assert.strictEqual(await page.locator('canvas').count(), 0);
      assert.strictEqual(await page.locator('#failure').innerText(),
                         'Quib needs a browser that runs WebAssembly, and this one does not.');
      assert.strictEqual(await page.title(), 'Ｑｕｉｂ');
      await context.close();
    });
  } finally {
    await browser.close();
    served.server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

Main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
