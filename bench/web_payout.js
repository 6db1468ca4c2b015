// A payout of 100 credits in the page and in the desktop's window, in wall-clock time, beside the
// replay's program time. The spin is staged: quib-replay finds, for the fixed clock, STOP times
// after START that stop all three reels on plums (bet 10 x 10), each in the middle of the span of
// times that still stops its reel there; the desktop plays that script (quib --play) while
// region_watch timestamps the credit field, and Chromium's clicks are sent at the same times after
// START, each frame's credit field timestamped as the page presents it.
// usage: node bench/web_payout.js WEB_FOLDER QUIB_REPLAY QUIB REGION_WATCH
//        (NODE_PATH names playwright-core's folder; DISPLAY an X server for the desktop)
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Launch, ServeFolder} = require('../tools/web/chromium.js');

const [webFolder, replay, quib, regionWatch] = process.argv.slice(2);

function Row(what, figure, goal) {
  console.log(`${what.padEnd(58)} ${String(figure).padStart(12)}  ${goal}`);
}

const Clock = '00:00:00';
const Start = 8000;  // START's press in the script; the STOP presses are times after it
const Bet = 10, Paid = 100;
const CreditField = {x: 240, y: 90, w: 64, h: 18};
const StopButton = (reel) => [247 + 28 * reel, 48];
const Collect = [200, 60];  // a press outside START during the offer collects the win

function Script(stops, collect, end, snapshot) {
  const lines = [`clock ${Clock}`, '1000 click left 148 112', '2000 click left 248 20'];
  for (let k = 0; k < Bet; ++k) lines.push(`${5000 + 250 * k} click left 271 75`);
  lines.push(`${Start} click left 303 80`);
  stops.forEach((t, reel) => lines.push(`${Start + t} click left ${StopButton(reel).join(' ')}`));
  if (collect !== undefined) lines.push(`${Start + collect} click left ${Collect.join(' ')}`);
  if (snapshot !== undefined) lines.push(`${Start + end - 500} snapshot ${snapshot}`);
  lines.push(`${Start + end} close`);
  return lines.join('\n') + '\n';
}

function Trace(script) {
  return childProcess.execFileSync(replay, ['-'], {input: script}).toString().split('\n').map((line) => line.split(' '));
}

// Sweeps the STOP times 5 ms apart over one turn of the strip at full speed (from 900 ms after
// START: the bet's count and the spin-up) and picks, for each reel in turn, the middle of the
// widest span that stops it on a plum, at least 200 ms after the reel before.
function Stage() {
  const Plum = [4, 9, 12];
  const spans = [[], [], []];
  for (let t = 900; t < 1900; t += 5) {
    const last = {};
    for (const f of Trace(Script([t, t + 1000, t + 2000], undefined, 5000))) {
      if (f[1] === 'image' && f[2] === 'reel') last[f[7]] = Number(f[4]);
    }
    [236, 264, 292].forEach((x, reel) => {
      const plum = Plum.includes(last[x] / 28);
      const list = spans[reel];
      const open = list.length > 0 && list[list.length - 1].end === t + 1000 * reel;
      if (plum && open) list[list.length - 1].end += 5;
      else if (plum) list.push({from: t + 1000 * reel, end: t + 1000 * reel + 5});
    });
  }
  const stops = [], margins = [];
  let after = 0;
  for (let reel = 0; reel < 3; ++reel) {
    // A span that runs on past the sweep repeats one turn (900 ms) later; it is taken only whole.
    const whole = spans[reel].filter((s) => s.from > 900 + 1000 * reel && s.end < 1900 + 1000 * reel);
    const choices = whole.flatMap((s) => [s, {from: s.from + 900, end: s.end + 900}])
                         .filter((s) => (s.from + s.end) / 2 >= after + 200)
                         .sort((a, b) => (b.end - b.from) - (a.end - a.from) || a.from - b.from);
    const span = choices[0];
    stops.push(Math.round((span.from + span.end) / 2 / 5) * 5);
    margins.push((span.end - span.from) / 2);
    after = stops[reel];
  }
  // The offer, then the payout of the replay: its credit lines' times.
  const probe = Trace(Script(stops, undefined, 6000));
  const offer = probe.find((f) => f[1] === 'text' && f.slice(5).join(' ') === '"Try EXTRA?"');
  if (!offer) throw new Error('the staged spin won nothing in the replay');
  const collect = Math.ceil(Number(offer[0]) - Start + 300);
  const end = collect + Paid * 10 + 2000;
  const snapshot = path.join(os.tmpdir(), `quib-payout-${process.pid}.png`);
  Trace(Script(stops, collect, end, snapshot));
  const script = Script(stops, collect, end);
  // The next play shows the field again unchanged: only the credit lines that change it count.
  const credits = [];
  let shown = null;
  for (const f of Trace(script)) {
    if (f[1] !== 'text' || f[2] !== '30' || f[3] !== '5' || Number(f[0]) <= Start + collect) continue;
    const text = f.slice(5).join(' ');
    if (text !== shown) credits.push(Number(f[0]));
    shown = text;
  }
  if (credits.length !== Paid) throw new Error(`the staged spin paid ${credits.length} credits, not ${Paid}`);
  return {stops, margins, collect, end, script, snapshot, replayLasted: credits[credits.length - 1] - credits[0]};
}

// A window shows at most one frame per refresh, so the payout's 100 credits come as fewer changes
// of the field: it lasts from the first change of the last run of changes (the bet's count came
// long before) to the last, which shows the final credits.
function Lasted(changes) {
  let first = changes.length - 1;
  while (first > 0 && changes[first] - changes[first - 1] < 300) --first;
  return first < 0 ? null : changes[changes.length - 1] - changes[first];
}

function Desktop(staged) {
  const file = path.join(os.tmpdir(), `quib-payout-${process.pid}.script`);
  fs.writeFileSync(file, staged.script);
  try {
    const out = childProcess.execFileSync(regionWatch, [quib, file, CreditField.x, CreditField.y, CreditField.w,
                                                        CreditField.h].map(String)).toString();
    return Lasted(out.split('\n').filter((l) => l.startsWith('change ')).map((l) => Number(l.split(' ')[1])));
  } finally {
    fs.unlinkSync(file);
  }
}

// One try in the page: the same clicks, STOP at the staged times after START by the wall clock.
async function Page(browser, address, staged) {
  const context = await browser.newContext({viewport: {width: 800, height: 600}});
  const page = await context.newPage();
  await page.addInitScript((field) => {
    window.quibCreditChanges = [];
    window.quibCreditField = null;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(image, ...rest) {
      const result = put.call(this, image, ...rest);
      if (image.width >= field.x + field.w) {
        const now = new Uint8Array(field.w * field.h * 4);
        for (let y = 0; y < field.h; ++y) {
          const from = ((field.y + y) * image.width + field.x) * 4;
          now.set(image.data.subarray(from, from + field.w * 4), y * field.w * 4);
        }
        const shown = window.quibCreditField;
        if (shown !== null && now.some((v, i) => v !== shown[i])) window.quibCreditChanges.push(performance.now());
        window.quibCreditField = now;
      }
      return result;
    };
  }, CreditField);
  await page.goto(`${address}?scale=1&clock=${Clock}`);
  // The canvas is centred: it moves when the window widens.
  const Press = async ([x, y]) => {
    const box = await page.locator('#quib').boundingBox();
    await page.mouse.move(box.x + x + 0.5, box.y + y + 0.5);
    await page.mouse.down();
  };
  const Click = async (at) => {
    await Press(at);
    await page.waitForTimeout(60);
    await page.mouse.up();
  };
  await page.waitForTimeout(1000);
  await Click([148, 112]);
  await page.waitForTimeout(1000);
  await Click([248, 20]);
  await page.waitForTimeout(3000);
  for (let k = 0; k < Bet; ++k) {
    await Click([271, 75]);
    await page.waitForTimeout(250);
  }
  await page.waitForTimeout(500);
  const started = performance.now();
  await Click([303, 80]);
  const At = async (t) => { const wait = started + t - performance.now(); if (wait > 0) await page.waitForTimeout(wait); };
  const late = [];
  for (let reel = 0; reel < 3; ++reel) {
    await At(staged.stops[reel]);
    late.push(performance.now() - started - staged.stops[reel]);
    await Click(StopButton(reel));
  }
  await At(staged.collect);
  await page.evaluate(() => { window.quibCollected = window.quibCreditChanges.length; });
  await Click(Collect);
  await At(staged.collect + Paid * 10 + 1500);
  // The win was the staged one when the field ends as the replay's does.
  const expected = 'data:image/png;base64,' + fs.readFileSync(staged.snapshot).toString('base64');
  const won = await page.evaluate(async ({expected, field}) => {
    const image = new Image();
    await new Promise((resolve) => { image.onload = resolve; image.src = expected; });
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    canvas.getContext('2d').drawImage(image, 0, 0);
    const want = canvas.getContext('2d').getImageData(field.x, field.y, field.w, field.h).data;
    return window.quibCreditField !== null && want.every((v, i) => v === window.quibCreditField[i]);
  }, {expected, field: CreditField});
  const changes = await page.evaluate(() => window.quibCreditChanges.slice(window.quibCollected));
  await context.close();
  return {lasted: won ? Lasted(changes) : null, late};
}

async function Main() {
  const staged = Stage();
  Row('staged STOP presses after START (ms)', staged.stops.join(' / '), '');
  Row('  each press may come this much early or late (ms)', staged.margins.map((m) => `±${m}`).join(' / '), '');
  Row('the payout of 100 credits in the replay (program ms)', staged.replayLasted.toFixed(0), '');
  const Tries = 3;
  const Median = (list) => (list.length === 0 ? null : [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)]);
  const windowRuns = [];
  for (let i = 0; i < Tries; ++i) {
    // quib --play hands each input over at its program time, so the window plays the replay's spin;
    // a payout far shorter than the replay's would mean it did not.
    const lasted = Desktop(staged);
    if (lasted !== null && lasted > staged.replayLasted / 2) windowRuns.push(lasted);
  }
  const desktop = Median(windowRuns);
  Row('the payout of 100 credits in the window (ms, median)', desktop === null ? '?' : desktop.toFixed(0),
      `runs: ${windowRuns.map((ms) => ms.toFixed(0)).join(' ')}`);

  const served = await ServeFolder(webFolder);
  const browser = await Launch();
  try {
    // A busy machine may still move a press out of its span: a try that missed the win is tried again.
    const lasted = [];
    let tries = 0;
    while (lasted.length < Tries && tries < 3 * Tries) {
      const i = tries++;
      const run = await Page(browser, served.address, staged);
      const late = run.late.map((ms) => ms.toFixed(1)).join(' / ');
      if (run.lasted !== null) lasted.push(run.lasted);
      else console.log(`  try ${i + 1}: the credits did not end as the replay's (the presses came ${late} ms late)`);
      if (i === 0) Row('  the page\'s STOP presses came late by (ms)', late, '');
    }
    Row('tries in the page whose spin paid 100 credits', `${lasted.length} of ${tries}`, '');
    const median = Median(lasted);
    console.log(`figure payout_ms_replay ${staged.replayLasted}`);
    if (desktop !== null) console.log(`figure payout_ms_window ${desktop.toFixed(1)}`);
    if (median !== null) {
      console.log(`figure payout_ms_page ${median.toFixed(1)}`);
      Row('the payout of 100 credits in the page (ms, median)', median.toFixed(0),
          `runs: ${lasted.map((ms) => ms.toFixed(0)).join(' ')}`);
      if (desktop !== null) Row('  the page beside the window (%)', ((median / desktop - 1) * 100).toFixed(2), '');
      Row('  the page beside the replay (%)', ((median / staged.replayLasted - 1) * 100).toFixed(2), '');
    }
  } finally {
    await browser.close();
    served.server.close();
    fs.unlinkSync(staged.snapshot);
  }
}

Main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
