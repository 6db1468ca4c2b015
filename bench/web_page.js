// The page's figures in Chromium: its files' sizes, the time to its first frame, the main thread's
// time while it rests on the calculator, how long the pairs opening lasts beside the replay's, what
// resuming an hour of play costs, the bytes a first visit moves, and how long the link of a
// restless hand's game is. The whole browser's time while the page waits is web_waiting.js's.
// usage: node bench/web_page.js WEB_FOLDER QUIB_REPLAY   (NODE_PATH names playwright-core's folder)
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {Launch, ServeFolder} = require('../tools/web/chromium.js');
const Sessions = require('../src/web/sessions.js');

const [webFolder, replay] = process.argv.slice(2);

function Row(what, figure, goal) {
  console.log(`${what.padEnd(58)} ${String(figure).padStart(12)}  ${goal}`);
}

// When the replay's pairs prompt shows, in ms after the title's press, and a snapshot of it.
function ReplayOpening() {
  const snapshot = path.join(os.tmpdir(), `quib-pairs-prompt-${process.pid}.png`);
  const trace = childProcess.execFileSync(replay, ['-'], {
    input: `clock 00:00:00\n1000 click left 148 112\n2000 click left 248 84\n16000 snapshot ${snapshot}\n16500 close\n`,
  }).toString();
  const line = trace.split('\n').find((l) => l.includes('"２枚選んで下さい"'));
  return {lasted: Number(line.split(' ')[0]) - 2000, snapshot};
}

async function Main() {
  let raw = 0, gzipped = 0;
  for (const file of fs.readdirSync(webFolder)) {
    const bytes = fs.readFileSync(path.join(webFolder, file));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    gzipped += packed;
    Row(`  ${file}, raw and gzipped (bytes)`, `${bytes.length} / ${packed}`, '');
  }
  Row('the page\'s files, raw (kB)', (raw / 1000).toFixed(1), 'less than 1000 kB');
  Row('the page\'s files, gzipped (kB)', (gzipped / 1000).toFixed(1), 'less than 400 kB');

  const opening = ReplayOpening();
  const served = await ServeFolder(webFolder);
  const browser = await Launch();
  try {
    const page = await browser.newPage({viewport: {width: 800, height: 600}});
    await page.goto(`${served.address}?clock=00:00:00`);
    await page.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0);
    const firstFrame = await page.evaluate(() => performance.getEntriesByName('quib-first-frame')[0].startTime);
    Row('from opening the page to its first frame (ms)', firstFrame.toFixed(0), '');

    // Resting on the calculator: the main thread's busy time over 10 s.
    await page.waitForTimeout(2000);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const Task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const before = await Task();
    await page.waitForTimeout(10000);
    const busy = (await Task()) - before;
    Row('the main thread, idle on the calculator over 10 s (%)', (busy / 10 * 100).toFixed(3), 'at most 1 %');

    // The pairs opening: from the title's press to the prompt, seen on the canvas's message line.
    const scale = (await page.evaluate(() => document.getElementById('quib').width)) / 168;
    const Click = async (x, y) => {
      const box = await page.locator('#quib').boundingBox();
      const perPixel = box.width * scale / (await page.evaluate(() => document.getElementById('quib').width));
      await page.mouse.move(box.x + (x + 0.5) * perPixel, box.y + (y + 0.5) * perPixel);
      await page.mouse.down();
      await page.waitForTimeout(60);
      await page.mouse.up();
    };
    await Click(148, 112);
    await page.waitForTimeout(1000);
    const started = await page.evaluate(() => performance.now());
    await Click(248, 84);
    // The prompt is seen when the message line equals the replay's snapshot of it.
    const prompt = 'data:image/png;base64,' + fs.readFileSync(opening.snapshot).toString('base64');
    const lasted = await page.evaluate(async ({started, scale, prompt}) => {
      const image = new Image();
      await new Promise((resolve) => { image.onload = resolve; image.src = prompt; });
      const reference = document.createElement('canvas');
      reference.width = image.width;
      reference.height = image.height;
      reference.getContext('2d').drawImage(image, 0, 0);
      const line = {x: 184, y: 108, w: 128, h: 16};
      const want = reference.getContext('2d').getImageData(line.x, line.y, line.w, line.h).data;
      const context = document.getElementById('quib').getContext('2d', {willReadFrequently: true});
      const Shown = () => {
        const got = context.getImageData(line.x * scale, line.y * scale, line.w * scale, line.h * scale).data;
        for (let y = 0; y < line.h; ++y) {
          for (let x = 0; x < line.w; ++x) {
            const g = ((y * scale) * line.w * scale + x * scale) * 4, w = (y * line.w + x) * 4;
            if (got[g] !== want[w] || got[g + 1] !== want[w + 1] || got[g + 2] !== want[w + 2]) return false;
          }
        }
        return true;
      };
      return new Promise((resolve) => {
        const look = () => (Shown() ? resolve(performance.now() - started) : requestAnimationFrame(look));
        look();
      });
    }, {started, scale, prompt});
    const expected = opening.lasted;
    Row('the pairs opening in the page (ms)', lasted.toFixed(0), `the replay's ${expected.toFixed(0)} ms, within 5 %`);
    Row('  the page beside the replay (%)', ((lasted / expected - 1) * 100).toFixed(2), '');

    // Resuming an hour of play: the kept session stored as the page stores it, then a reload,
    // timed from the reload to the first frame, which comes once the hour has been replayed.
    const hour = HourOfPlay();
    const store = {map: new Map(), get length() { return this.map.size; }, key(i) { return [...this.map.keys()][i]; },
                   getItem(key) { return this.map.has(key) ? this.map.get(key) : null; },
                   setItem(key, value) { this.map.set(key, value); }, removeItem(key) { this.map.delete(key); }};
    const keeping = new Sessions.Sessions(store);
    await keeping.Start('https://example.org/');
    const Turn = () => new Promise((resolve) => setTimeout(resolve, 0));
    // Written as the page writes it, a few inputs at a time, each chunk sealed as it fills.
    for (const [i, line] of hour.split('\n').slice(0, -1).entries()) {
      keeping.Record(line);
      if (i % 20 === 0) await Turn();
    }
    while (keeping.keeper.sealing || keeping.keeper.tail.length >= Sessions.SealAt) await Turn();
    keeping.Flush();
    if ((await new Sessions.Keeper(store).Read()) !== hour) throw new Error('the hour was not kept whole');
    const kept = [...store.map.entries()];
    const stored = kept.reduce((sum, [key, value]) => sum + key.length + value.length, 0);
    Row('an hour of play, its script (kB)', (hour.length / 1000).toFixed(0), '');
    Row('  kept in localStorage (kB of characters)', (stored / 1000).toFixed(0), `the session's limit: ${Sessions.Limit / 1000} kB`);
    await page.evaluate((entries) => {
      localStorage.clear();
      for (const [key, value] of entries) localStorage.setItem(key, value);
    }, kept);
    const reloaded = Date.now();
    await page.reload();
    await page.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0, null, {timeout: 120000});
    Row('resuming an hour of play: reload to first frame (ms)', Date.now() - reloaded, '');
    await FirstVisit(browser);
    await RestlessLinks(browser);
  } finally {
    await browser.close();
    served.server.close();
  }
}

// A first visit in a browser that has never seen the page, up to its worker's install: every
// byte the server sends for it, headers and all.
async function FirstVisit(browser) {
  const served = await ServeFolder(webFolder);
  const sockets = [];
  served.server.on('connection', (socket) => sockets.push(socket));
  const context = await browser.newContext({viewport: {width: 800, height: 600}});
  try {
    const page = await context.newPage();
    await page.goto(`${served.address}?clock=00:00:00`);
    await page.waitForFunction(() => performance.getEntriesByName('quib-first-frame').length > 0);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (navigator.serviceWorker.controller === null) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      }
    });
    await page.waitForTimeout(1000);
    const sent = sockets.reduce((sum, socket) => sum + socket.bytesWritten, 0);
    Row('a first visit, the worker\'s install included, on the wire (kB)', (sent / 1000).toFixed(1), 'at most 400 kB');
  } finally {
    await context.close();
    served.server.close();
  }
}

// The links of a hand that never rests, as the page shares them: a script of the pointer moving
// every 16.67 ms over the calculator and a click every two seconds, played beside the page and
// skipped to its end; the link then holds what the program read of it.
async function RestlessLinks(browser) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quib-links-'));
  fs.cpSync(webFolder, folder, {recursive: true});
  const served = await ServeFolder(folder);
  const context = await browser.newContext({viewport: {width: 800, height: 600}, permissions: ['clipboard-read', 'clipboard-write']});
  try {
    for (const [what, minutes] of [['30 s', 0.5], ['5 minutes', 5]]) {
      fs.writeFileSync(path.join(folder, 'restless.txt'), RestlessPlay(minutes * 60000));
      const page = await context.newPage();
      await page.goto(`${served.address}?play=restless.txt&clock=00:00:00`);
      await page.getByRole('button', {name: Sessions.Sentences.skip}).click();
      await page.waitForFunction((sentence) => document.getElementById('notice').innerText === sentence, Sessions.Sentences.handed);
      await page.getByRole('button', {name: 'Share'}).click();
      await page.waitForFunction((sentence) => document.getElementById('notice').innerText === sentence, Sessions.Sentences.copied);
      const link = await page.evaluate(() => navigator.clipboard.readText());
      Row(`the link of ${what} of restless play (characters)`, link.length, minutes === 0.5 ? 'at most 2000' : '');
      await page.close();
    }
  } finally {
    await context.close();
    served.server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// The pointer wandering over the calculator, a move each 16.67 ms, and a click on a key every two seconds.
function RestlessPlay(milliseconds) {
  const keys = [[20, 40], [116, 64], [52, 40], [84, 112], [20, 88], [116, 40], [20, 112], [84, 112]];
  const lines = ['clock 00:00:00'];
  let x = 80, y = 70, next = 2000;
  for (let step = 1, t = 1000; t < milliseconds; ++step, t += 16.67) {
    x = Math.min(160, Math.max(4, x + ((step * 7) % 11) - 5));
    y = Math.min(124, Math.max(4, y + ((step * 5) % 9) - 4));
    lines.push(`${t.toFixed(2)} move ${x} ${y}`);
    if (t >= next) {
      const [kx, ky] = keys[(next / 2000) % keys.length];
      lines.push(`${(t + 5).toFixed(2)} click left ${kx} ${ky}`);
      next += 2000;
      t += 100;
    }
  }
  return lines.join('\n') + '\n';
}

// A script of an hour of steady play, as the page records it: the pointer sweeping from key to
// key in 16 ms steps (a move each frame), and a click on each, one every two seconds.
function HourOfPlay() {
  const keys = [[20, 40], [52, 40], [84, 40], [116, 64], [20, 88], [84, 112], [52, 112], [116, 112]];
  const lines = ['clock 00:00:00'];
  const Time = (ms) => `${ms.toFixed(2)}`;
  let t = 1000, x = 84, y = 64;
  for (let i = 0; t < 3600000; ++i) {
    const [tx, ty] = keys[(i * 5) % keys.length];
    for (let step = 1; step <= 30; ++step) {
      t += 16.67;
      lines.push(`${Time(t)} move ${Math.round(x + (tx - x) * step / 30)} ${Math.round(y + (ty - y) * step / 30)}`);
    }
    x = tx;
    y = ty;
    t += 800;
    lines.push(`${Time(t)} press left`);
    t += 90;
    lines.push(`${Time(t)} release left`);
    t += 610;
  }
  return lines.join('\n') + '\n';
}

Main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
