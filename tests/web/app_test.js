// The page as an app in a real Chromium: installable, offline, updated whole, sized for a phone and
// a desktop at whole scales as the viewport changes, embedded in another page, and its controls;
// what it draws held against quib-replay's snapshots, pixel for pixel.
// usage: node app_test.js WEB_FOLDER QUIB_REPLAY OUTPUT_FOLDER CMAKE PAGE_SOURCES
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {Launch, LaunchProfile, ServeFolder} = require('../../tools/web/chromium.js');
const {AwaitPicture: ShowsPicture, Stacked} = require('../../tools/web/picture.js');
const {Checks} = require('../../tools/web/checks.js');
const Sessions = require('../../src/web/sessions.js');

const [webFolder, replay, output, cmake, pageSources] = process.argv.slice(2);
fs.mkdirSync(output, {recursive: true});

const Keys = {'7': [20, 40], '8': [52, 40], '×': [116, 64], '=': [84, 112], '1': [20, 88], '÷': [116, 40], '0': [20, 112],
              game: [148, 112], reversi: [248, 52], pairs: [248, 84]};
const Gap = 500;

// The replay's snapshots after each step of clicks (client pixels, or ['right', x, y]), Gap apart.
function Snapshots(name, steps) {
  let time = 1000;
  const lines = ['clock 00:00:00'];
  const files = {};
  for (const step of steps) {
    for (const click of step.clicks) {
      const [button, x, y] = Array.isArray(click) ? click : ['left', ...Keys[click]];
      lines.push(`${time} click ${button} ${x} ${y}`);
      time += Gap;
    }
    time += step.after || 0;
    files[step.snapshot] = path.join(output, `${name}-${step.snapshot}-replay.png`);
    lines.push(`${time} snapshot ${files[step.snapshot]}`);
    time += Gap;
  }
  lines.push(`${time} close`);
  childProcess.execFileSync(replay, ['-'], {input: lines.join('\n') + '\n', stdio: ['pipe', 'ignore', 'inherit']});
  return files;
}
const Calculator = Snapshots('app', [
  {clicks: [], snapshot: 'start'},
  {clicks: ['7', '×', '8', '='], snapshot: 'fifty-six'},
  {clicks: [['right', 84, 64]], snapshot: 'wide'},
]);
// The pairs opening lasts about 12.3 s from the title's press to its prompt.
const Pairs = Snapshots('app-pairs', [{clicks: ['game', 'pairs'], snapshot: 'prompt', after: 14000}]);
const Reversi = Snapshots('app-reversi', [
  {clicks: ['7', '×', '8', '='], snapshot: 'fifty-six'},
  {clicks: [['right', 84, 64]], snapshot: 'wide'},
  {clicks: [['right', 84, 64], 'game', 'reversi'], snapshot: 'board', after: 4000},
]);

// Waits until the canvas shows the PNG (or the canvases their parts of it), each pixel a square of
// whole device pixels, at whatever scale the page chose; fails with the first differing pixel.
function AwaitPicture(frame, png, label, timeout = 20000, parts = null) {
  return ShowsPicture((body, argument) => frame.evaluate(body, argument), png, {label, output, timeout, parts});
}

// Where the canvas is and how it is sized, in CSS and device pixels, and whether the page scrolled.
function Layout(frame) {
  return frame.evaluate(() => {
    const canvas = document.getElementById('quib');
    const box = canvas.getBoundingClientRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {ratio, width: canvas.width, height: canvas.height, left: box.left, top: box.top, right: box.right, bottom: box.bottom, cssWidth: box.width, cssHeight: box.height,
            stage: {width: stage.width, height: stage.height}, viewport: {width: innerWidth, height: innerHeight},
            scrolled: [scrollX, scrollY, document.documentElement.scrollWidth - innerWidth,
                       document.documentElement.scrollHeight - innerHeight]};
  });
}

// The canvas lies whole inside the viewport on whole device pixels, one canvas pixel on one
// device pixel, at the largest whole scale at which the window fits the stage (the wide window's
// width, where the calculator keeps its place; its own on an upright stage), and the page has not
// scrolled.
function AssertWhole(layout, clientWidth, label) {
  const device = (css) => css * layout.ratio;
  const stage = {width: Math.floor(device(layout.stage.width)), height: Math.floor(device(layout.stage.height))};
  // Layout keeps 64ths of a CSS pixel: a canvas no whole number of them long cannot lie on whole
  // device pixels, so a scale that gives one does not count (the screen's pixels below check it).
  const widths = stage.height > stage.width ? [clientWidth] : [168, 320];
  const exact = (scale) => [...widths, 128].every((w) => Number.isInteger(w * scale / layout.ratio * 64));
  let best = Math.floor(Math.min(stage.width / widths[widths.length - 1], stage.height / 128));
  while (best > 1 && !exact(best)) --best;
  assert.strictEqual(layout.width, clientWidth * best, `${label}: the canvas's width at the largest whole scale, ${best}`);
  assert.strictEqual(layout.height, 128 * best, `${label}: the canvas's height`);
  for (const [what, css, pixels] of [['width', layout.cssWidth, layout.width], ['height', layout.cssHeight, layout.height]]) {
    assert.ok(Math.abs(device(css) - pixels) < 0.05, `${label}: the canvas's ${what} is ${device(css)} device pixels, not ${pixels}`);
  }
  for (const [what, css] of [['left', layout.left], ['top', layout.top]]) {
    assert.ok(Math.abs(device(css) - Math.round(device(css))) < 0.05, `${label}: the ${what} edge is on no whole device pixel`);
  }
  assert.ok(layout.left >= 0 && layout.top >= 0 && layout.right <= layout.viewport.width + 0.01 &&
            layout.bottom <= layout.viewport.height + 0.01, `${label}: the canvas is not whole in the viewport`);
  assert.deepStrictEqual(layout.scrolled.map((n) => Math.max(0, n)), [0, 0, 0, 0], `${label}: the page scrolls`);
}

// The screen as the browser shows it, device pixel for device pixel, holds the canvas's pixels:
// nothing blurred or doubled between the canvas and the screen.
// A game may move between the screenshot and the canvas's read: a few tries, one of which must match.
async function AssertCrisp(page, label, id = 'quib') {
  let difference = null;
  for (let tries = 0; tries < 5; ++tries) {
    difference = await CrispDifference(page, id);
    if (difference === null) return;
  }
  assert.fail(`${label}: the screen is not the canvas: ${difference}`);
}

async function CrispDifference(page, id) {
  const shot = await page.screenshot({scale: 'device'});
  const same = await page.evaluate(async ([shot, id]) => {
    const image = new Image();
    await new Promise((resolve) => { image.onload = resolve; image.src = shot; });
    const canvas = document.getElementById(id);
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    const x = Math.round(box.left * ratio), y = Math.round(box.top * ratio);
    const screen = document.createElement('canvas');
    screen.width = canvas.width;
    screen.height = canvas.height;
    screen.getContext('2d').drawImage(image, x, y, canvas.width, canvas.height, 0, 0, canvas.width, canvas.height);
    const got = screen.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const want = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0, first = null;
    for (let i = 0; i < got.length; i += 4) {
      if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) {
        if (first === null) first = `${(i / 4) % canvas.width},${Math.floor(i / 4 / canvas.width)}`;
        ++differing;
      }
    }
    return differing === 0 ? null : `${differing} of the canvas's ${got.length / 4} device pixels show otherwise on the screen, the first at ${first}`;
  }, ['data:image/png;base64,' + shot.toString('base64'), id]);
  return same;
}

// A new viewport, once the page has seen it: resize events come before the next frame.
async function Resize(page, width, height) {
  await page.setViewportSize({width, height});
  await page.waitForFunction(([width, height]) => innerWidth === width && innerHeight === height, [width, height]);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

async function ClickAt(page, x, y, button = 'left') {
  const box = await page.locator('#quib').boundingBox();
  const perPixel = await PerPixel(page);
  await page.mouse.move(box.x + (x + 0.5) * perPixel, box.y + (y + 0.5) * perPixel);
  await page.mouse.down({button});
  await page.waitForTimeout(60);
  await page.mouse.up({button});
  await page.waitForTimeout(Gap - 60);
}

async function Click(page, key) {
  if (Array.isArray(key)) return ClickAt(page, key[1], key[2], key[0]);
  await ClickAt(page, ...Keys[key]);
  // The menu's titles are clicked only once the window has widened to show them.
  if (key === 'game') {
    await page.waitForFunction(() => document.getElementById('quib').width * 128 === document.getElementById('quib').height * 320);
  }
}

// The canvas's CSS pixels per client pixel.
async function PerPixel(frame) {
  return frame.evaluate(() => {
    const canvas = document.getElementById('quib');
    const clientWidth = canvas.width >= 320 * canvas.height / 128 ? 320 : 168;
    return canvas.getBoundingClientRect().width / clientWidth;
  });
}

async function Open(context, address) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.addInitScript(() => {
    window.quibTones = 0;
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function(...args) {
      ++window.quibTones;
      return start.apply(this, args);
    };
  });
  await page.goto(address);
  await page.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0);
  return {page, errors};
}

function FirstFrame(page) {
  return page.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0);
}

// The session the page keeps, read back from its storage as the page's next load reads it.
async function KeptScript(page) {
  const map = new Map(await page.evaluate(() => Object.entries(localStorage)));
  const store = {getItem: (key) => map.has(key) ? map.get(key) : null};
  return new Sessions.Keeper(store).Read();
}

// The replay's snapshot of a session's script, some time after its last line.
function ReplaySnapshot(name, script, after) {
  const last = script.trim().split('\n').pop().split(' ')[0];
  const file = path.join(output, `${name}-replay.png`);
  childProcess.execFileSync(replay, ['-'], {input: `${script}${(Number(last) + after).toFixed(2)} snapshot ${file}\n`,
                                            stdio: ['pipe', 'ignore', 'inherit']});
  return file;
}

// The replay's snapshot of a script at a program time (ms).
function ReplaySnapshotAt(name, script, at) {
  const file = path.join(output, `${name}-replay.png`);
  childProcess.execFileSync(replay, ['-'], {input: `${script}${at.toFixed(2)} snapshot ${file}\n`, stdio: ['pipe', 'ignore', 'inherit']});
  return file;
}

// The notice's sentence, without its control.
function NoticeSentence(page) {
  return page.evaluate(() => document.getElementById('notice').firstChild.textContent.trim());
}

// The script a link carries.
function LinkScript(link) {
  return zlib.inflateRawSync(Buffer.from(new URL(link).hash.slice(1), 'base64url')).toString();
}

// A hand that never rests on the calculator: the pointer wanders over it, a move every 16 ms, with
// a click on a key every two seconds, for the time given.
async function RestlessPlay(page, milliseconds) {
  const box = await page.locator('#quib').boundingBox();
  const perPixel = await PerPixel(page);
  const keys = ['7', '×', '8', '=', '1', '÷', '0', '=', '7', '×', '8', '=', '1', '0', '='];
  const start = Date.now();
  let x = 80, y = 70, step = 0, clicks = 0;
  while (Date.now() - start < milliseconds) {
    ++step;
    x = Math.min(160, Math.max(4, x + ((step * 7) % 11) - 5));
    y = Math.min(124, Math.max(4, y + ((step * 5) % 9) - 4));
    await page.mouse.move(box.x + x * perPixel, box.y + y * perPixel);
    if (Date.now() - start >= (clicks + 1) * 2000) {
      const [kx, ky] = Keys[keys[clicks % keys.length]];
      await page.mouse.move(box.x + (kx + 0.5) * perPixel, box.y + (ky + 0.5) * perPixel);
      await page.mouse.down();
      await page.waitForTimeout(60);
      await page.mouse.up();
      ++clicks;
    }
    await page.waitForTimeout(16);
  }
  return clicks;
}

// Reversi from the calculator: widened, the game key, the title held for a second (the player
// begins), then f4, and the robot's answer.
async function PlayReversi(page) {
  await Click(page, ['right', 84, 64]);
  await Click(page, 'game');
  const box = await page.locator('#quib').boundingBox();
  const perPixel = await PerPixel(page);
  await page.mouse.move(box.x + 210.5 * perPixel, box.y + 52.5 * perPixel);
  await page.mouse.down();
  await page.waitForTimeout(1000);
  await page.mouse.up();
  await page.waitForTimeout(1500);
  await ClickAt(page, 282, 49);
  await page.waitForTimeout(3000);
}

// A copy of the built page in a folder of its own, served on its own port: a server this test may
// stop and update.
async function ServeCopy(name) {
  const folder = path.resolve(output, name);
  fs.rmSync(folder, {recursive: true, force: true});
  fs.cpSync(webFolder, folder, {recursive: true});
  const served = await ServeFolder(folder);
  return {folder, ...served};
}

function Stop(server) {
  return new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
}

// The worker's build: its cache name.
function CacheName(folder) {
  return /const Cache = '([^']+)'/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1];
}

async function WorkerActive(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    if (registration.active.state !== 'activated') {
      await new Promise((resolve) => registration.active.addEventListener('statechange', resolve));
    }
    return navigator.serviceWorker.controller !== null ? 'controlled' : registration.active.state;
  });
}

async function Main() {
  const served = await ServeFolder(webFolder);
  const browser = await Launch();
  const checks = new Checks({detail: (error) => error.stack});
  const Check = checks.Check;
  try {
    await Check('installable: no installability error, the icons the program\'s at whole scales, the worker active', async () => {
      const profile = path.join(output, 'profile');
      fs.rmSync(profile, {recursive: true, force: true});
      const context = await LaunchProfile(profile);
      const {page, errors} = await Open(context, served.address);
      assert.strictEqual(await WorkerActive(page), 'controlled');
      const cdp = await context.newCDPSession(page);
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      assert.deepStrictEqual(installabilityErrors, []);
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      assert.strictEqual(manifest.name, 'Ｑｕｉｂ');
      assert.strictEqual(manifest.display, 'standalone');
      // Each icon, against the tab's 32-pixel icon: each of its pixels a square of whole pixels,
      // centred on the page's colour where the icon is maskable.
      const icons = [...manifest.icons, {src: 'icon-32.png', sizes: '32x32'}];
      const wrong = await page.evaluate(async (icons) => {
        const Pixels = (url) => new Promise((resolve, reject) => {
          const image = new Image();
          image.onload = () => {
            const canvas = document.createElement('canvas');
            canvas.width = image.width;
            canvas.height = image.height;
            canvas.getContext('2d').drawImage(image, 0, 0);
            resolve(canvas.getContext('2d').getImageData(0, 0, image.width, image.height));
          };
          image.onerror = reject;
          image.src = url;
        });
        const tab = document.querySelector('link[rel=icon]').href;
        const small = await Pixels(tab);
        const problems = [];
        for (const icon of icons) {
          const got = await Pixels(icon.src);
          const size = Number(icon.sizes.split('x')[0]);
          if (got.width !== size || got.height !== size) problems.push(`${icon.src} is ${got.width}x${got.height}`);
          const scale = icon.purpose === 'maskable' ? 9 : size / 32;
          const margin = (size - 32 * scale) / 2;
          for (let y = 0; y < size; ++y) {
            for (let x = 0; x < size; ++x) {
              const at = (y * size + x) * 4;
              const inside = x >= margin && x < size - margin && y >= margin && y < size - margin;
              let want = [0x5b, 0x6e, 0x6a, 255];
              if (inside) {
                const s = ((Math.floor((y - margin) / scale)) * 32 + Math.floor((x - margin) / scale)) * 4;
                want = Array.from(small.data.slice(s, s + 4));
                if (icon.purpose === 'maskable' && want[3] === 0) want = [0x5b, 0x6e, 0x6a, 255];
              }
              if (want[3] === 0 ? got.data[at + 3] !== 0 : want.some((v, k) => v !== got.data[at + k])) {
                problems.push(`${icon.src} at ${x},${y}`);
                y = size;
                break;
              }
            }
          }
        }
        return problems;
      }, icons);
      assert.deepStrictEqual(wrong, []);
      assert.deepStrictEqual(errors, []);
      await context.close();
    });

    await Check('a first visit asks the server for each file once: the worker\'s install takes what the page loaded from the HTTP cache', async () => {
      const copy = await ServeCopy('first-visit');
      const asked = {};
      copy.server.on('request', (request) => {
        const file = new URL(request.url, copy.address).pathname;
        asked[file] = (asked[file] || 0) + 1;
      });
      const context = await browser.newContext({viewport: {width: 800, height: 600}});
      const {page, errors} = await Open(context, `${copy.address}?clock=00:00:00`);
      assert.strictEqual(await WorkerActive(page), 'controlled');
      for (const file of ['/quib.wasm', '/quib.js', '/page.js', '/sessions.js']) assert.strictEqual(asked[file], 1, `${file}: ${JSON.stringify(asked)}`);
      // And the files the page did not load (the manual, the licences) once each, by the worker.
      for (const file of ['/quib.1.html', '/LICENSE-glyphs.txt']) assert.strictEqual(asked[file], 1, `${file}: ${JSON.stringify(asked)}`);
      assert.deepStrictEqual(errors, []);
      await context.close();
      await Stop(copy.server);
    });

    await Check('offline: the server gone, a reload draws the calculator and 7 × 8 = gives 56', async () => {
      const copy = await ServeCopy('offline');
      const context = await browser.newContext({viewport: {width: 800, height: 600}});
      const {page} = await Open(context, `${copy.address}?clock=00:00:00`);
      assert.strictEqual(await WorkerActive(page), 'controlled');
      await Stop(copy.server);
      await page.reload();
      await page.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0);
      const start = await page.evaluate(() => performance.getEntriesByName('quib-first-frame')[0].startTime);
      console.log(`figure: offline start, from the reload to the first frame (ms): ${start.toFixed(0)}`);
      await AwaitPicture(page, Calculator.start, 'offline-start');
      for (const key of ['7', '×', '8', '=']) await Click(page, key);
      await AwaitPicture(page, Calculator['fifty-six'], 'offline-fifty-six');
      await context.close();
    });

    await Check('updated: the next reload brings the new build whole, and a half-updated server none of it', async () => {
      const copy = await ServeCopy('update');
      const context = await browser.newContext();
      const {page} = await Open(context, copy.address);
      assert.strictEqual(await WorkerActive(page), 'controlled');
      const oldCache = CacheName(copy.folder);
      // Which build each load ran: the page's marker and its script's, which must agree.
      const Build = () => page.evaluate(() => [document.querySelector('meta[name=quib-build]')?.content || 'old',
                                                window.quibBuild || 'old']);
      const Caches = () => page.evaluate(() => caches.keys());
      const Sw = () => childProcess.execFileSync(cmake, [`-DFOLDER=${copy.folder}`, `-DTEMPLATE=${pageSources}/sw.js.in`,
                                                         `-DOUTPUT=${copy.folder}/sw.js`, '-P', `${pageSources}/service_worker.cmake`]);
      const html = path.join(copy.folder, 'index.html'), script = path.join(copy.folder, 'page.js');
      const oldScript = fs.readFileSync(script);
      // Half-way: the new page and worker are there, the new script is not yet.
      fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<title>', '<meta name="quib-build" content="new">\n<title>'));
      fs.appendFileSync(script, "window.quibBuild = 'new';\n");
      Sw();
      fs.writeFileSync(script, oldScript);
      // The check each load makes for a new build, seen to its end: the worker it installs, if
      // any, taken on ('activated') or thrown away ('redundant').
      await page.addInitScript(() => {
        navigator.serviceWorker.getRegistration().then((registration) => {
          registration.addEventListener('updatefound', () => {
            const worker = registration.installing;
            window.quibUpdate = worker.state;
            worker.addEventListener('statechange', () => { window.quibUpdate = worker.state; });
          });
        });
      });
      const Updated = async () => {
        await page.waitForFunction(() => window.quibUpdate === 'redundant' || window.quibUpdate === 'activated');
        return page.evaluate(() => window.quibUpdate);
      };
      const Load = async () => {
        await page.reload();
        await page.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0);
      };
      await Load();
      assert.strictEqual(await Updated(), 'redundant', 'a half-updated server was taken on');
      await Load();
      assert.deepStrictEqual(await Build(), ['old', 'old'], 'a half-updated server changed the build');
      assert.strictEqual(await Updated(), 'redundant', 'a half-updated server was taken on');
      assert.deepStrictEqual(await Caches(), [oldCache]);
      // The update completed: the load that finds it still runs the old build, whole; the next the new one.
      fs.appendFileSync(script, "window.quibBuild = 'new';\n");
      const newCache = CacheName(copy.folder);
      assert.notStrictEqual(newCache, oldCache);
      await Load();
      assert.deepStrictEqual(await Build(), ['old', 'old']);
      assert.strictEqual(await Updated(), 'activated');
      assert.deepStrictEqual(await Caches(), [newCache], 'the old build\'s cache is kept');
      await Load();
      assert.deepStrictEqual(await Build(), ['new', 'new']);
      await Stop(copy.server);
      await context.close();
    });

    await Check('a new build is told: the page says so in one line with a reload, which brings it whole', async () => {
      const copy = await ServeCopy('deploy');
      const context = await browser.newContext();
      const {page, errors} = await Open(context, copy.address);
      assert.strictEqual(await WorkerActive(page), 'controlled');
      assert.ok(await page.locator('#notice').isHidden(), 'a notice on a first visit');
      const Build = () => page.evaluate(() => [document.querySelector('meta[name=quib-build]')?.content || 'old',
                                                window.quibBuild || 'old']);
      // Deployed while the page is open, its tab in the background; seen again, it looks for a build.
      const html = path.join(copy.folder, 'index.html');
      fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<title>', '<meta name="quib-build" content="new">\n<title>'));
      fs.appendFileSync(path.join(copy.folder, 'page.js'), "window.quibBuild = 'new';\n");
      childProcess.execFileSync(cmake, [`-DFOLDER=${copy.folder}`, `-DTEMPLATE=${pageSources}/sw.js.in`,
                                        `-DOUTPUT=${copy.folder}/sw.js`, '-P', `${pageSources}/service_worker.cmake`]);
      await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
      await page.waitForFunction((sentence) => document.getElementById('notice').innerText.startsWith(sentence),
                                 Sessions.Sentences.update, {timeout: 20000});
      assert.strictEqual(await NoticeSentence(page), Sessions.Sentences.update);
      assert.ok(await page.locator('#notice').getByRole('button', {name: Sessions.Sentences.reload}).isVisible());
      assert.deepStrictEqual(await Build(), ['old', 'old'], 'the open page changed build');
      await page.getByRole('button', {name: Sessions.Sentences.reload}).click();
      await page.waitForFunction(() => document.querySelector('meta[name=quib-build]') !== null);
      await FirstFrame(page);
      assert.deepStrictEqual(await Build(), ['new', 'new']);
      assert.ok(await page.locator('#notice').isHidden(), 'the notice stays after the reload');
      assert.deepStrictEqual(errors, []);
      await Stop(copy.server);
      await context.close();
    });

    await Check('a phone upright: 2 CSS px per pixel, no scroll, taps type, two fingers widen; sideways the wide window whole', async () => {
      const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true});
      const {page, errors} = await Open(context, `${served.address}?clock=00:00:00`);
      await AwaitPicture(page, Calculator.start, 'phone-start');
      let layout = await Layout(page);
      assert.strictEqual(layout.cssWidth / 168, 2, 'CSS pixels per pixel');
      AssertWhole(layout, 168, 'upright');
      await AssertCrisp(page, 'upright');
      const cdp = await context.newCDPSession(page);
      const Touch = async (points) => {
        const box = await page.locator('#quib').boundingBox();
        const perPixel = await PerPixel(page);
        const at = points.map(([x, y]) => ({x: box.x + (x + 0.5) * perPixel, y: box.y + (y + 0.5) * perPixel}));
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at});
        await page.waitForTimeout(80);
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
        await page.waitForTimeout(Gap);
      };
      for (const key of ['7', '×', '8', '=']) await Touch([Keys[key]]);
      await AwaitPicture(page, Calculator['fifty-six'], 'phone-fifty-six');
      // A pinch on the background zooms nothing: amid the room kept below the calculator for the
      // game area, its fingers 100 CSS px either side.
      await cdp.send('Input.synthesizePinchGesture', {x: 195, y: layout.bottom + 140, scaleFactor: 2, gestureSourceType: 'touch'});
      assert.strictEqual(await page.evaluate(() => visualViewport.scale), 1, 'the pinch zoomed the page');
      // Upright, widening keeps the calculator as it was and brings the game area below it.
      await Touch([[84, 64], [100, 64]]);
      await AwaitPicture(page, Calculator.wide, 'phone-wide', 20000, Stacked);
      assert.deepStrictEqual(await Layout(page), layout, 'upright, widening moved the calculator');
      await AssertCrisp(page, 'upright, wide');
      await AssertCrisp(page, 'upright, wide, the game area', 'quib-game');
      // Turned sideways and back, wide and then narrow.
      await Resize(page, 844, 390);
      await AwaitPicture(page, Calculator.wide, 'phone-sideways-wide');
      AssertWhole(await Layout(page), 320, 'sideways, wide');
      await AssertCrisp(page, 'sideways, wide');
      await Touch([[84, 64], [100, 64]]);
      await AwaitPicture(page, Calculator['fifty-six'], 'phone-sideways-narrow');
      AssertWhole(await Layout(page), 168, 'sideways, narrow');
      await Resize(page, 390, 844);
      await AwaitPicture(page, Calculator['fifty-six'], 'phone-upright-again');
      layout = await Layout(page);
      AssertWhole(layout, 168, 'upright again');
      await AssertCrisp(page, 'upright again');
      assert.deepStrictEqual(errors, []);
      await context.close();
    });

    await Check('a desktop: the calculator keeps its left edge on widening; resized in a game, whole at the largest scale', async () => {
      const context = await browser.newContext({viewport: {width: 1280, height: 800}});
      const {page, errors} = await Open(context, `${served.address}?clock=00:00:00`);
      for (const key of ['7', '×', '8', '=']) await Click(page, key);
      await AwaitPicture(page, Calculator['fifty-six'], 'desktop-fifty-six');
      const before = await Layout(page);
      AssertWhole(before, 168, '1280x800, narrow');
      await Click(page, ['right', 84, 64]);
      await AwaitPicture(page, Reversi.wide, 'desktop-wide');
      const after = await Layout(page);
      assert.strictEqual(after.left, before.left, 'the left edge moved');
      assert.strictEqual(after.top, before.top, 'the top edge moved');
      AssertWhole(after, 320, '1280x800, wide');
      await Click(page, ['right', 84, 64]);
      for (const key of ['game', 'reversi']) await Click(page, key);
      await AwaitPicture(page, Reversi.board, 'desktop-reversi');
      for (const [width, height] of [[800, 600], [1920, 1080], [1280, 800]]) {
        await Resize(page, width, height);
        await AwaitPicture(page, Reversi.board, `desktop-reversi-${width}x${height}`);
        AssertWhole(await Layout(page), 320, `${width}x${height}, in reversi`);
      }
      // The screen's pixels, on the narrow calculator, which stays still while the game runs on beside it.
      await Click(page, ['right', 84, 64]);
      await page.waitForFunction(() => document.getElementById('quib').width * 128 === document.getElementById('quib').height * 168);
      for (const [width, height] of [[800, 600], [1920, 1080]]) {
        await Resize(page, width, height);
        AssertWhole(await Layout(page), 168, `${width}x${height}, narrow`);
        await AssertCrisp(page, `${width}x${height}`);
      }
      assert.deepStrictEqual(errors, []);
      await context.close();
    });

    // Headless Chromium keeps every tab visible, whatever comes to the front and however the
    // window is set: the page is told it is hidden as a browser tells it, by its visibility state
    // and the visibilitychange event.
    await Check('hidden for 10 s in the pairs opening: the prompt comes 10 s later, and a right click meanwhile does not exist', async () => {
      const context = await browser.newContext({viewport: {width: 800, height: 600}});
      const {page, errors} = await Open(context, `${served.address}?clock=00:00:00`);
      const Visibility = (state) => page.evaluate((state) => {
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => state});
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => state === 'hidden'});
        document.dispatchEvent(new Event('visibilitychange'));
      }, state);
      await Click(page, 'game');
      const pressed = await page.evaluate(() => performance.now());
      await Click(page, 'pairs');
      await page.waitForTimeout(3000);
      await Visibility('hidden');
      const hiddenAt = await page.evaluate(() => performance.now());
      await ClickAt(page, 84, 64, 'right');
      await page.waitForTimeout(10000 - Gap);
      await Visibility('visible');
      const hidden = (await page.evaluate(() => performance.now())) - hiddenAt;
      await AwaitPicture(page, Pairs.prompt, 'hidden-prompt', 40000);
      const lasted = (await page.evaluate(() => performance.now())) - pressed;
      console.log(`figure: the pairs opening with ${(hidden / 1000).toFixed(1)} s hidden (ms): ${lasted.toFixed(0)}`);
      // Without the program standing still the prompt would come 12.3 s after the press, at once on return.
      assert.ok(lasted >= 12300 + hidden - 500, `the prompt came ${lasted.toFixed(0)} ms after the press, with ${hidden.toFixed(0)} ms hidden`);
      assert.deepStrictEqual(errors, []);
      await context.close();
    });

    await Check('embedded in another page: a click on the canvas, then typed keys reach the calculator', async () => {
      const host = path.join(output, 'host');
      fs.mkdirSync(host, {recursive: true});
      fs.writeFileSync(path.join(host, 'index.html'),
                       `<!DOCTYPE html><html lang="en"><title>Host</title><input id="field">` +
                       `<iframe src="${served.address}?clock=00:00:00" width="700" height="400"></iframe>`);
      const hostServed = await ServeFolder(host);
      const context = await browser.newContext({viewport: {width: 800, height: 600}});
      const page = await context.newPage();
      await page.goto(hostServed.address);
      await page.focus('#field');
      const frame = page.frameLocator('iframe');
      const inner = page.frames().find((f) => f !== page.mainFrame());
      await inner.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0);
      await AwaitPicture(inner, Calculator.start, 'embedded-start');
      const box = await frame.locator('#quib').boundingBox();
      const perPixel = await PerPixel(inner);
      // A click on the display, which is no key, only to give the canvas the focus.
      await page.mouse.click(box.x + 40 * perPixel, box.y + 16 * perPixel);
      for (const key of ['7', '*', '8', 'Enter']) {
        await page.keyboard.press(key, {delay: 60});
        await page.waitForTimeout(Gap);
      }
      await AwaitPicture(inner, Calculator['fifty-six'], 'embedded-fifty-six');
      assert.strictEqual(await page.inputValue('#field'), '', 'the keys went to the host page');
      await context.close();
      hostServed.server.close();
    });

    await Check('while loading, a progress bar in the canvas\'s place; a failed load says so and tries again', async () => {
      // Without the worker, which would serve the reload from its cache (as it does offline)
      // once its install, from the HTTP cache, has taken a moment.
      const context = await browser.newContext({serviceWorkers: 'block'});
      const page = await context.newPage();
      let release = null;
      const held = new Promise((resolve) => { release = resolve; });
      await page.route('**/quib.wasm', async (route) => {
        await held;
        await route.continue();
      });
      await page.goto(served.address);
      assert.ok(await page.locator('#progress').isVisible(), 'no progress bar');
      assert.strictEqual(await page.evaluate(() => getComputedStyle(document.getElementById('quib')).visibility), 'hidden');
      release();
      await page.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0);
      assert.ok(!(await page.locator('#progress').isVisible()), 'the progress bar stays');
      assert.ok(await page.locator('#quib').isVisible());
      await page.unroute('**/quib.wasm');

      await page.route('**/quib.wasm', (route) => route.abort());
      await page.reload();
      await page.locator('#failure').waitFor();
      assert.strictEqual(await page.locator('#failure p').innerText(), 'Quib could not be loaded: check the connection and try again.');
      await page.unroute('**/quib.wasm');
      await page.getByRole('button', {name: 'Try again'}).click();
      await page.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0);
      assert.strictEqual(await page.locator('#failure').count(), 0);
      await context.close();
    });

    await Check('resumed: 7 × 8 = and a reload show 56; a reversi match in progress survives a reload to the same pixels', async () => {
      const context = await browser.newContext({viewport: {width: 800, height: 600}});
      const {page, errors} = await Open(context, `${served.address}?clock=00:00:00`);
      for (const key of ['7', '×', '8', '=']) await Click(page, key);
      await AwaitPicture(page, Calculator['fifty-six'], 'resume-before');
      await page.reload();
      await FirstFrame(page);
      await AwaitPicture(page, Calculator['fifty-six'], 'resume-fifty-six');
      // Played on from the resumed session, and reloaded again in the middle of the match.
      await PlayReversi(page);
      const script = await KeptScript(page);
      const match = ReplaySnapshot('resume-reversi', script, 4000);
      await AwaitPicture(page, match, 'resume-reversi-before');
      await page.reload();
      await FirstFrame(page);
      await AwaitPicture(page, match, 'resume-reversi-after');
      assert.strictEqual(await KeptScript(page), script, 'the reload rewrote the kept session');
      // Start afresh: the calculator as launched, and nothing more kept than its start.
      await page.getByRole('button', {name: 'Start afresh'}).click();
      await page.waitForURL(`${served.address}?clock=00:00:00`);
      await FirstFrame(page);
      await AwaitPicture(page, Calculator.start, 'resume-afresh');
      assert.strictEqual(await KeptScript(page), 'clock 00:00:00\n');
      assert.deepStrictEqual(errors, []);
      await context.close();
    });

    await Check('shared: a reversi session\'s link plays to the replay\'s pixels in a fresh context, then takes clicks', async () => {
      const viewport = {width: 800, height: 600};
      const context = await browser.newContext({viewport, permissions: ['clipboard-read', 'clipboard-write']});
      const {page} = await Open(context, `${served.address}?clock=00:00:00`);
      await PlayReversi(page);
      await page.getByRole('button', {name: 'Share'}).click();
      await page.waitForFunction(() => !document.getElementById('notice').hidden);
      assert.strictEqual(await page.locator('#notice').innerText(), Sessions.Sentences.copied);
      const link = await page.evaluate(() => navigator.clipboard.readText());
      const script = LinkScript(link);
      const kept = await KeptScript(page);
      assert.strictEqual(script, `${kept}# shared at ${Sessions.SharedAt(script).toFixed(2)}\n`);
      await context.close();
      // A link and a recording are one format: the desktop plays the link, pasted into a file, as
      // the script it carries.
      const linkFile = path.join(output, 'shared-link.txt'), scriptFile = path.join(output, 'shared-script.txt');
      fs.writeFileSync(linkFile, `${link}\n`);
      fs.writeFileSync(scriptFile, script);
      assert.ok(childProcess.execFileSync(replay, [linkFile]).equals(childProcess.execFileSync(replay, [scriptFile])),
                'quib-replay plays the link otherwise than its script');
      const played = ReplaySnapshot('shared', kept, 4000);

      const fresh = await browser.newContext({viewport});
      const {page: other, errors} = await Open(fresh, link);
      assert.strictEqual(await other.evaluate(() => location.href), served.address, 'the fragment is left in the address');
      await AwaitPicture(other, played, 'shared-played', 40000);
      // Handed over where it was shared: d6 is played, and kept after the shared session.
      await other.waitForFunction((sentence) => document.getElementById('notice').innerText === sentence, Sessions.Sentences.handed);
      await ClickAt(other, 258, 73);
      await other.waitForTimeout(3000);
      const after = await KeptScript(other);
      assert.ok(after.startsWith(kept) && after.length > kept.length, 'the click is not kept after the shared session');
      await AwaitPicture(other, ReplaySnapshot('shared-clicked', after, 4000), 'shared-clicked');
      assert.deepStrictEqual(errors, []);
      await fresh.close();
    });

    await Check('shared: 30 s of restless play make a short link; played, it says so and skips to where it was shared, as the replay shows it there', async () => {
      const viewport = {width: 800, height: 600};
      const context = await browser.newContext({viewport, permissions: ['clipboard-read', 'clipboard-write']});
      const {page} = await Open(context, `${served.address}?clock=00:00:00`);
      const clicks = await RestlessPlay(page, 30000);
      await page.waitForTimeout(1000);
      await page.getByRole('button', {name: 'Share'}).click();
      await page.waitForFunction(() => !document.getElementById('notice').hidden);
      const link = await page.evaluate(() => navigator.clipboard.readText());
      const script = LinkScript(link);
      console.log(`figure: the link of 30 s of restless play, ${clicks} clicks (characters): ${link.length}`);
      assert.ok(link.length <= 2000, `the link is ${link.length} characters`);
      // What the page keeps, where it was shared; only the moves that count.
      const sharedAt = Sessions.SharedAt(script);
      assert.strictEqual(script, `${await KeptScript(page)}# shared at ${sharedAt.toFixed(2)}\n`);
      assert.ok(sharedAt > 30000, `shared at ${sharedAt}`);
      // The page moves the pointer to a release's place before it: two moves a click.
      assert.ok(script.split('\n').filter((line) => line.includes(' move ')).length <= 2 * clicks + 2, script);
      await context.close();

      const there = ReplaySnapshotAt('shared-skip', script, sharedAt);
      const fresh = await browser.newContext({viewport});
      const {page: other, errors} = await Open(fresh, link);
      await other.waitForFunction(() => !document.getElementById('notice').hidden);
      assert.strictEqual(await NoticeSentence(other), Sessions.Sentences.playing);
      assert.ok(await other.locator('#notice').getByRole('button', {name: Sessions.Sentences.skip}).isVisible());
      // Its clicks are not the game's while it plays.
      await ClickAt(other, ...Keys['1']);
      const skipped = Date.now();
      await other.getByRole('button', {name: Sessions.Sentences.skip}).click();
      await AwaitPicture(other, there, 'shared-skipped', 1000);
      console.log(`figure: from the skip to the picture where the link was shared (ms): ${Date.now() - skipped}`);
      await other.waitForFunction((sentence) => document.getElementById('notice').innerText === sentence, Sessions.Sentences.handed);
      // Handed over: its clicks are the game's, kept after the shared session.
      for (const key of ['7', '=']) await Click(other, key);
      const after = await KeptScript(other);
      assert.ok(after.startsWith(script.slice(0, script.lastIndexOf('# shared at'))) && after.length > script.length, after);
      await AwaitPicture(other, ReplaySnapshot('shared-skip-clicked', after, 1000), 'shared-skip-clicked');
      assert.deepStrictEqual(errors, []);
      await fresh.close();
    });

    await Check('resumed where it was left: a reload 8 s into the pairs opening shows the dealt table within 6 s, as the replay\'s', async () => {
      const context = await browser.newContext({viewport: {width: 800, height: 600}});
      const {page, errors} = await Open(context, `${served.address}?clock=00:00:00`);
      await Click(page, 'game');
      const pressed = Date.now();
      await Click(page, 'pairs');
      await page.waitForTimeout(8000 - (Date.now() - pressed));
      const reloaded = Date.now();
      await page.reload();
      await FirstFrame(page);
      await AwaitPicture(page, Pairs.prompt, 'resumed-pairs', 20000);
      const lasted = Date.now() - reloaded;
      console.log(`figure: from a reload 8 s into the pairs opening to the dealt table (ms): ${lasted}`);
      assert.ok(lasted <= 6000, `the dealt table came ${lasted} ms after the reload`);
      assert.deepStrictEqual(errors, []);
      await context.close();
    });

    await Check('the clock the address asks for is the one the page records: ?clock=12:34:56 keeps clock 12:34:56', async () => {
      const context = await browser.newContext({viewport: {width: 800, height: 600}});
      const {page, errors} = await Open(context, `${served.address}?clock=12:34:56`);
      assert.strictEqual(await KeptScript(page), 'clock 12:34:56\n');
      // The pairs deal the seconds decide, as the replay deals them from the recording.
      await Click(page, 'game');
      await Click(page, 'pairs');
      await AwaitPicture(page, ReplaySnapshot('clock-pairs', await KeptScript(page), 14000), 'clock-pairs', 30000);
      assert.deepStrictEqual(errors, []);
      await context.close();
    });

    await Check('?play=FILE plays a script beside the page; a link that does not parse says so in one sentence, afresh', async () => {
      const copy = await ServeCopy('play');
      const lines = ['clock 00:00:00', '1000 click left 20 40', '1500 click left 116 64', '2000 click left 52 40', '2500 click left 84 112'];
      fs.writeFileSync(path.join(copy.folder, 'game.txt'), lines.join('\n') + '\n');
      const context = await browser.newContext({viewport: {width: 800, height: 600}});
      const {page, errors} = await Open(context, `${copy.address}?play=game.txt&clock=00:00:00`);
      await AwaitPicture(page, Calculator['fifty-six'], 'play-file');
      assert.strictEqual(await page.evaluate(() => location.search), '?clock=00:00:00');
      // Played as a shared game is, then the person's.
      await page.waitForFunction((sentence) => document.getElementById('notice').innerText === sentence, Sessions.Sentences.handed);
      const {page: bad, errors: badErrors} = await Open(context, `${copy.address}?clock=00:00:00#AAAAnot-a-game`);
      await AwaitPicture(bad, Calculator.start, 'play-bad-link');
      assert.strictEqual(await bad.locator('#notice').innerText(), Sessions.Sentences.link);
      assert.strictEqual(await bad.evaluate(() => location.hash), '');
      assert.deepStrictEqual([...errors, ...badErrors], []);
      await context.close();
      await Stop(copy.server);
    });

    await Check('the page: its language, tab icon, help line with how to play, credit line, mute and full screen', async () => {
      const context = await browser.newContext({viewport: {width: 800, height: 600}});
      const {page, errors} = await Open(context, `${served.address}?clock=00:00:00`);
      // The document's language is the program's (Japanese unless asked); the page's own lines are English.
      assert.deepStrictEqual(await page.evaluate(() => [document.documentElement.lang, document.querySelector('footer').lang]), ['ja', 'en']);
      assert.match(await page.locator('#help').innerText(), /right click/i);
      const manual = await page.locator('#help a').getAttribute('href');
      assert.strictEqual(manual, 'quib.1.html#HOW_TO_PLAY');
      const help = await context.newPage();
      await help.goto(served.address + manual);
      assert.ok(await help.locator('#HOW_TO_PLAY').isVisible());
      await help.close();
      assert.strictEqual(await page.locator('#credit a').getAttribute('href'), 'LICENSE-glyphs.txt');
      const licences = await page.evaluate(async () => {
        const response = await fetch(document.querySelector('#credit a').href);
        return [response.status, await response.text()];
      });
      assert.strictEqual(licences[0], 200, 'the licences are not served');
      assert.match(licences[1], /Unifont/);
      assert.match(licences[1], /DejaVu/);
      // The canvas takes no gesture of the browser's own: no scroll, zoom, selection or callout.
      const style = await page.evaluate(() => {
        const s = getComputedStyle(document.getElementById('quib'));
        return [s.touchAction, s.userSelect, getComputedStyle(document.body).touchAction];
      });
      assert.deepStrictEqual(style, ['none', 'none', 'none']);
      // Muted, 1 ÷ 0 = beeps silently; unmuted, it sounds.
      await page.getByRole('button', {name: 'Mute'}).click();
      assert.strictEqual(await page.getByRole('button', {name: 'Mute'}).getAttribute('aria-pressed'), 'true');
      for (const key of ['1', '÷', '0', '=']) await Click(page, key);
      assert.strictEqual(await page.evaluate(() => window.quibTones), 0, 'a tone while muted');
      await page.reload();
      await page.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0);
      assert.strictEqual(await page.getByRole('button', {name: 'Mute'}).getAttribute('aria-pressed'), 'true', 'the mute is forgotten');
      await page.getByRole('button', {name: 'Mute'}).click();
      for (const key of ['1', '÷', '0', '=']) await Click(page, key);
      assert.strictEqual(await page.evaluate(() => window.quibTones), 1, 'no tone once unmuted');
      // Full screen from the control, and back.
      await page.getByRole('button', {name: 'Full screen'}).click();
      await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
      AssertWhole(await Layout(page), 168, 'full screen');
      await page.getByRole('button', {name: 'Leave full screen'}).click();
      await page.waitForFunction(() => document.fullscreenElement === null);
      assert.deepStrictEqual(errors, []);
      await context.close();
    });
  } finally {
    await browser.close();
    served.server.close();
  }
  // The page's files, raw and gzipped: what a first visit downloads.
  let raw = 0, gzipped = 0;
  for (const file of fs.readdirSync(webFolder)) {
    const bytes = fs.readFileSync(path.join(webFolder, file));
    raw += bytes.length;
    gzipped += zlib.gzipSync(bytes, {level: 9}).length;
  }
  console.log(`figure: the page's files, raw and gzipped (bytes): ${raw} / ${gzipped}`);
  console.log(checks.Summary());
  process.exitCode = checks.failed === 0 ? 0 : 1;
}

Main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
