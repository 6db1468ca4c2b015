// The page in a real browser engine (Chromium, Firefox or WebKit), clicked and typed as a person does
// it, against quib-replay's snapshots of the same clicks and keys, pixel for pixel, at scale 1 and 2;
// the clipboard both ways; held keys let go when the page loses the focus; the game kept across a
// reload, and a link played then handed over; then its default scale, touch and failures.
// usage: node page_test.js ENGINE WEB_FOLDER QUIB_REPLAY OUTPUT_FOLDER
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {ServeFolder} = require('../../tools/web/chromium.js');
const {StartEngine} = require('../../tools/web/engines.js');
const {AwaitPicture: ShowsPicture, Stacked} = require('../../tools/web/picture.js');
const {Checks} = require('../../tools/web/checks.js');

const [engineName, webFolder, replay, outputRoot] = process.argv.slice(2);
const output = path.join(outputRoot, engineName);
fs.mkdirSync(output, {recursive: true});

// Client pixels of the keys and titles.
const Keys = {
  '7': [20, 40], '8': [52, 40], '9': [84, 40], '1': [20, 88], '3': [84, 88], '0': [20, 112], '×': [116, 64], '÷': [116, 40], '=': [84, 112], '+': [116, 112],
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
  // A Ctrl+V let go within 30 ms, and no paste event: the key still goes down before it comes up, so
  // the keypad goes on.
  {name: 'paste-tap', noPaste: true, steps: [
    {clicks: [], snapshot: 'start'},
    {keys: ['ctrl+v', 'Escape'], hold: 30, snapshot: 'cleared'},
    {clicks: ['7', '×', '8', '='], snapshot: 'fifty-six'},
  ]},
  // ?lang=en as quib-replay --lang=en: the pairs opening's messages and its prompt in English, at one
  // scale (the runs above try both).
  {name: 'pairs-english', lang: 'en', scales: [1], steps: [{clicks: ['game', 'pairs'], snapshot: 'prompt', after: 14000}]},
  // The game kept across a reload: the page goes on from 56, and takes input there.
  {name: 'resume', scales: [1], steps: [
    {clicks: ['7', '×', '8', '='], snapshot: 'fifty-six'},
    {reload: true, snapshot: 'resumed'},
    {clicks: ['+', '1', '='], snapshot: 'fifty-seven'},
  ]},
  // 7 goes down, another tab takes the focus and 7 comes up there: back on the page, the keypad
  // waits for no release, a click on 8 types 8, and 7 pressed again types 7 (however the browser
  // took the release it did not see). The replay's key comes up where the page's did. The focus
  // moves between tabs, so this run plays alone.
  {name: 'focus', alone: true, steps: [
    {clicks: [], snapshot: 'start'},
    {heldAway: '7', clicks: ['8'], keys: ['7'], snapshot: 'seven-eight-seven'},
  ]},
];
const ClickGap = 500;
const KeyHold = 60;

// Upright on a narrow viewport the window is laid out for the hand, the calculator above and the
// game area below: each run presses its keys, titles, squares and cards where each part shows
// them ([x, y, and the ms left after the press]), and the page's own session, replayed, shows
// what both parts show.
const UprightRuns = [
  {name: 'menu-slots', presses: [[...Keys['7'], 500], [...Keys['×'], 500], [...Keys['8'], 500], [...Keys['='], 500],
                                 [...Keys.game, 1000], [...Keys.slots, 3000]]},
  // The choice of who begins is pressed on the board, then the square d3.
  {name: 'reversi', presses: [[...Keys.game, 1000], [...Keys.reversi, 2000], [258, 70, 6000], [258, 37, 3000]]},
  // The opening lasts about 12.3 s from the title to its prompt; then the third card of the second row.
  {name: 'pairs', presses: [[...Keys.game, 1000], [...Keys.pairs, 14000], [224, 44, 1500]]},
];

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
    if (step.heldAway !== undefined) {
      lines.push(`${time} keydown ${step.heldAway}`);
      time += ClickGap;
      lines.push(`${time} keyup ${step.heldAway}`);
      time += ClickGap;
    }
    for (const click of (step.clicks || []).map(Click)) {
      lines.push(`${time} click ${click.button} ${click.x} ${click.y}`);
      time += ClickGap;
    }
    for (const key of step.keys || []) {
      lines.push(`${time} key ${key} ${step.hold || KeyHold}`);
      time += ClickGap;
    }
    time += step.after || 0;
    files[step.snapshot] = path.join(output, `${run.name}-${step.snapshot}-replay.png`);
    lines.push(`${time} snapshot ${files[step.snapshot]}`);
    time += ClickGap;
  }
  lines.push(`${time} close`);
  const language = run.lang ? [`--lang=${run.lang}`] : [];
  childProcess.execFileSync(replay, [...language, '-'], {input: lines.join('\n') + '\n', stdio: ['pipe', 'ignore', 'inherit']});
  return files;
}

// Waits until the canvas shows the PNG at the scale; fails with the first differing pixel.
function AwaitPicture(tab, png, scale, label, timeout = 20000) {
  return ShowsPicture((body, argument) => tab.Evaluate(body, argument), png, {label, output, scale, timeout});
}

// A click at the middle of a client pixel, pressed for 60 ms, as a person's mouse makes it.
async function ClickCanvas(tab, click, scale) {
  const box = await tab.CanvasBox();
  const width = await tab.Evaluate(() => document.getElementById('quib').width);
  const perPixel = box.width * scale / width;
  await tab.Move(box.x + (click.x + 0.5) * perPixel, box.y + (click.y + 0.5) * perPixel);
  await tab.Down(click.button);
  await tab.Wait(60);
  await tab.Up(click.button);
}

// A press at a client pixel where the stacked layout shows it, by the mouse or a finger.
async function PressStacked(tab, x, y, touch) {
  const part = x < Stacked[1].x ? Stacked[0] : Stacked[1];
  const box = await tab.Evaluate((id) => {
    const b = document.getElementById(id).getBoundingClientRect();
    return {x: b.x, y: b.y, width: b.width};
  }, part.id);
  const perPixel = box.width / part.width;
  const at = {x: box.x + (x - part.x + 0.5) * perPixel, y: box.y + (y + 0.5) * perPixel};
  if (touch) return TapAt(tab, [at]);
  await tab.Move(at.x, at.y);
  await tab.Down('left');
  await tab.Wait(60);
  await tab.Up('left');
}

async function PlayUpright(engine, address, run, options, touch) {
  const tab = await Open(engine, `${address}?clock=00:00:00`, options);
  while (!await tab.Evaluate(() => performance.getEntriesByName('quib-first-frame').length > 0)) await tab.Wait(10);
  await tab.Evaluate(() => {
    window.quibLines = [];
    const Record = window.Module.quibRecord;
    window.Module.quibRecord = (line) => {
      window.quibLines.push(line);
      Record(line);
    };
  });
  for (const [x, y, after] of run.presses) {
    await PressStacked(tab, x, y, touch);
    await tab.Wait(after);
  }
  // Each part whole on the screen at 2 CSS px a pixel or more, on whole device pixels, the
  // calculator above the game area.
  const parts = await tab.Evaluate((stacked) => stacked.map((part) => {
    const canvas = document.getElementById(part.id), box = canvas.getBoundingClientRect();
    return {id: part.id, perPixel: box.width / part.width, device: canvas.width / part.width / devicePixelRatio, ratio: devicePixelRatio,
            left: box.left, top: box.top, right: box.right, bottom: box.bottom, viewport: [innerWidth, innerHeight]};
  }), Stacked);
  for (const part of parts) {
    assert.ok(part.perPixel >= 2 && part.perPixel === part.device, `${run.name}: #${part.id} at ${part.perPixel} CSS px a pixel`);
    for (const edge of [part.left, part.top]) {
      assert.ok(Number.isInteger(Math.round(edge * part.ratio * 1000) / 1000), `${run.name}: #${part.id} off whole device pixels`);
    }
    assert.ok(part.left >= 0 && part.top >= 0 && part.right <= part.viewport[0] && part.bottom <= part.viewport[1],
              `${run.name}: #${part.id} is not whole on the screen`);
  }
  assert.ok(parts[0].bottom <= parts[1].top, `${run.name}: the game area is not below the calculator`);
  // Each press where it was aimed: the move the page made before it.
  const lines = await tab.Evaluate(() => window.quibLines);
  const pressed = [];
  let at = null;
  for (const line of lines) {
    const [, kind, ...fields] = line.split(' ');
    if (kind === 'move') at = fields.map(Number);
    if (kind === 'press') pressed.push(at);
  }
  assert.deepStrictEqual(pressed, run.presses.map(([x, y]) => [x, y]), `${run.name}: where the presses landed`);
  // The page's session replayed, its picture a moment after the last input: the page shows it too.
  const file = path.join(output, `upright-${run.name}-replay.png`);
  const end = Number(lines[lines.length - 1].split(' ')[0]) + 4000;
  const script = ['clock 00:00:00', ...lines, `${end.toFixed(2)} snapshot ${file}`, `${(end + 500).toFixed(2)} close`];
  childProcess.execFileSync(replay, ['-'], {input: script.join('\n') + '\n',
                                           stdio: ['pipe', 'ignore', 'inherit']});
  await ShowsPicture((body, argument) => tab.Evaluate(body, argument), file, {label: `upright-${run.name}`, output, parts: Stacked});
  assert.deepStrictEqual(await tab.Errors(), [], `${run.name}: the page reported errors`);
  await tab.Close();
}

// Every tone the page starts, counted where the page makes it.
function CountTones() {
  window.quibTones = 0;
  if (window.AudioContext) {
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function(...args) {
      ++window.quibTones;
      return start.apply(this, args);
    };
  }
}

// No paste event reaches the page, as where the browser has no clipboard to give it.
function BlockPaste() {
  window.addEventListener('paste', (event) => event.stopImmediatePropagation(), {capture: true});
}

// Every mouse button and key going down or up that reaches the page, counted as it comes.
function CountInput() {
  window.quibInput = 0;
  for (const kind of ['mousedown', 'mouseup', 'keydown', 'keyup']) {
    window.addEventListener(kind, () => ++window.quibInput, {capture: true});
  }
}

function Open(engine, query, options = {}, initScripts = []) {
  return engine.Open(query, {initScripts: [CountTones, CountInput, ...initScripts], ...options});
}

// Waits until the page has had the events just sent, then the gap: on a busy machine a browser may
// hand its input over late and then all at once, and the page is to have each input a gap after
// the one before, as the replay does.
async function Settle(tab, events, gap) {
  tab.sent = (tab.sent || 0) + events;
  const end = Date.now() + 10000;
  for (;;) {
    const seen = await tab.Evaluate(() => window.quibInput);
    if (seen >= tab.sent) break;
    if (Date.now() > end) assert.fail(`the page had ${seen} of the ${tab.sent} presses and releases sent to it after 10 s`);
    await tab.Wait(10);
  }
  await tab.Wait(gap);
}

// A key as a person types it, by its X name, Ctrl held around it for ctrl+NAME.
async function Type(tab, key, hold) {
  const ctrl = key.startsWith('ctrl+');
  const name = ctrl ? key.slice(5) : key;
  if (ctrl) await tab.KeyDown('Control_L');
  await tab.KeyDown(name);
  await tab.Wait(hold);
  await tab.KeyUp(name);
  if (ctrl) await tab.KeyUp('Control_L');
}

async function PlayRun(engine, address, run, files, scale) {
  const language = run.lang ? `&lang=${run.lang}` : '';
  const tab = await Open(engine, `${address}?scale=${scale}&clock=00:00:00${language}`,
                         run.permissions ? {permissions: run.permissions} : {}, run.noPaste ? [BlockPaste] : []);
  // Input before the program has started would find nobody listening.
  while (!await tab.Evaluate(() => performance.getEntriesByName('quib-first-frame').length > 0)) await tab.Wait(10);
  for (const step of run.steps) {
    if (step.clipboard !== undefined) {
      await tab.WriteClipboard(step.clipboard);
      await tab.Wait(ClickGap);
    }
    // The release goes to the other tab: the page sees only the press.
    if (step.heldAway !== undefined) {
      await tab.Wait(ClickGap);
      await tab.KeyDown(step.heldAway);
      await Settle(tab, 1, 200);
      await tab.Away();
      await tab.Wait(200);
      await tab.KeyUp(step.heldAway);
      await tab.Wait(200);
      await tab.Back();
      await tab.Wait(ClickGap);
    }
    if (step.reload) {
      await tab.Reload();
      tab.sent = 0;
      while (!await tab.Evaluate(() => performance.getEntriesByName('quib-first-frame').length > 0)) await tab.Wait(10);
    }
    for (const click of (step.clicks || []).map(Click)) {
      await ClickCanvas(tab, click, scale);
      await Settle(tab, 2, ClickGap - 60);
    }
    for (const key of step.keys || []) {
      await Type(tab, key, step.hold || KeyHold);
      await Settle(tab, key.startsWith('ctrl+') ? 4 : 2, ClickGap - (step.hold || KeyHold));
    }
    await AwaitPicture(tab, files[step.snapshot], scale, `${run.name}-${step.snapshot}-scale-${scale}`);
    if (step.tones !== undefined) {
      assert.strictEqual(await tab.Evaluate(() => window.quibTones), step.tones, `${run.name}: the beeps heard`);
    }
    if (step.copied !== undefined) {
      assert.strictEqual(await tab.ReadClipboard(), step.copied, `${run.name}: the clipboard after ${step.snapshot}`);
    }
  }
  if (run.lang) {
    assert.strictEqual(await tab.Evaluate(() => document.documentElement.lang), run.lang, `${run.name}: the page's language`);
  }
  assert.deepStrictEqual(await tab.Errors(), [], `${run.name} at scale ${scale}: the page reported errors`);
  await tab.Close();
}

// A tap of one finger or more, each at a client pixel's middle, held for 80 ms, through Chromium's
// own touch input.
async function Tap(tab, points, scale) {
  const box = await tab.CanvasBox();
  const width = await tab.Evaluate(() => document.getElementById('quib').width);
  const perPixel = box.width * scale / width;
  const at = points.map(([x, y]) => ({x: box.x + (x + 0.5) * perPixel, y: box.y + (y + 0.5) * perPixel}));
  await TapAt(tab, at);
}

// A tap of fingers at points of the viewport, in CSS pixels.
async function TapAt(tab, at) {
  const cdp = tab.cdp || (tab.cdp = await tab.context.newCDPSession(tab.page));
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at});
  await tab.Wait(80);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

async function Main() {
  const started = Date.now();
  const served = await ServeFolder(webFolder);
  const engine = await StartEngine(engineName);
  console.log(`${engineName}: started in ${Date.now() - started} ms`);
  const checks = new Checks();
  const Check = checks.Check;
  // A check this engine cannot make is said, never passed over.
  const NotHere = (name, reason) => console.log(`not in ${engineName}: ${name} (${reason})`);
  try {
    const snapshots = Runs.map(Snapshots);
    const Play = (run, scale) => Check(`${run.name} at scale ${scale}`,
                                       () => PlayRun(engine, served.address, run, snapshots[Runs.indexOf(run)], scale));
    // In Chromium the runs play side by side, each page in a context of its own, then those that
    // must play alone. WebKit's input is the one pointer and keyboard of its display, and Firefox's
    // pages side by side starve one another of the time their animations are compared at: there
    // every run plays alone.
    const together = Runs.filter((run) => !run.alone && engine.name === 'chromium');
    const Scales = (run) => run.scales || [1, 2];
    await Promise.all([1, 2].flatMap((scale) => together.filter((run) => Scales(run).includes(scale))
                                                        .map((run) => Play(run, scale))));
    for (const run of Runs.filter((run) => !together.includes(run))) {
      for (const scale of Scales(run)) await Play(run, scale);
    }

    // Each button of the page, focused, is pressed by Enter and by Space, and the program hears
    // neither; from the canvas, Return is the calculator's =. Start afresh is pressed last.
    await Check('Enter and Space press the focused button of the page, and reach the program only from the canvas', async () => {
      const run = {name: 'controls', steps: [{clicks: ['7', '×'], snapshot: 'seven-times'},
                                             {keys: ['Return'], snapshot: 'forty-nine'}]};
      const files = Snapshots(run);
      const tab = await Open(engine, `${served.address}?scale=1&clock=00:00:00`);
      while (!await tab.Evaluate(() => performance.getEntriesByName('quib-first-frame').length > 0)) await tab.Wait(10);
      await tab.Evaluate(() => {
        window.quibKeysRead = [];
        const Record = window.Module.quibRecord;
        window.Module.quibRecord = (line) => {
          if (/ key(down|up) /.test(line)) window.quibKeysRead.push(line.replace(/^\S+ /, ''));
          Record(line);
        };
        window.quibPressed = {};
        for (const button of document.querySelectorAll('footer button')) {
          button.addEventListener('click', () => { window.quibPressed[button.id] = (window.quibPressed[button.id] || 0) + 1; });
        }
      });
      for (const click of run.steps[0].clicks.map(Click)) {
        await ClickCanvas(tab, click, 1);
        await Settle(tab, 2, ClickGap - 60);
      }
      await AwaitPicture(tab, files['seven-times'], 1, 'controls-seven-times');
      const buttons = await tab.Evaluate(() => [...document.querySelectorAll('footer button')]
        .filter((button) => !button.hidden && button.id !== 'afresh').map((button) => button.id));
      assert.ok(buttons.includes('mute') && buttons.includes('share'), `the buttons shown: ${buttons}`);
      const muted = [];
      for (const id of buttons) {
        for (const key of ['Return', 'space']) {
          await tab.Evaluate((id) => document.getElementById(id).focus(), id);
          await Type(tab, key, KeyHold);
          await Settle(tab, 2, ClickGap - KeyHold);
          if (id === 'mute') muted.push(await tab.Evaluate(() => document.getElementById('mute').textContent));
        }
        assert.strictEqual(await tab.Evaluate((id) => window.quibPressed[id] || 0, id), 2, `${id}: pressed by Enter and Space`);
      }
      // Mute says which it is, in a sign as well as its shade.
      assert.deepStrictEqual(muted, ['\u2611\u00a0Mute', '\u2610\u00a0Mute'], 'Mute, pressed twice');
      assert.deepStrictEqual(await tab.Evaluate(() => window.quibKeysRead), [], 'keys the program read');
      await AwaitPicture(tab, files['seven-times'], 1, 'controls-seven-times-after');
      await tab.Evaluate(() => document.getElementById('quib').focus());
      await Type(tab, 'Return', KeyHold);
      await AwaitPicture(tab, files['forty-nine'], 1, 'controls-forty-nine');
      // Start afresh: the page again, from the calculator's start.
      await tab.Evaluate(() => { window.quibBefore = true; document.getElementById('afresh').focus(); });
      await Type(tab, 'Return', KeyHold);
      const end = Date.now() + 20000;
      while (await tab.Evaluate(() => window.quibBefore === true).catch(() => true)) {
        if (Date.now() > end) assert.fail('Enter on Start afresh left the page as it was');
        await tab.Wait(50);
      }
      await AwaitPicture(tab, snapshots[0].start, 1, 'controls-afresh');
      await tab.Close();
    });

    await Check('the default scale in an 800x600 viewport is 2, and the canvas keeps no context menu', async () => {
      const tab = await Open(engine, served.address);
      await AwaitPicture(tab, snapshots[0].start, 2, 'default-scale');
      const prevented = await tab.Evaluate(() => {
        const event = new MouseEvent('contextmenu', {bubbles: true, cancelable: true, button: 2});
        return !document.getElementById('quib').dispatchEvent(event);
      });
      assert.ok(prevented, 'a context menu would open over the canvas');
      await tab.Close();
    });

    const controls = 'on a phone held sideways the page\'s controls take a finger, and a notice takes none of the game\'s room and goes by itself or at a tap';
    // Upright: a phone in Chromium, by finger; a narrow window of the other engines, by the mouse.
    const phoneView = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
    const narrowView = {viewport: {width: 390, height: 844}};
    const where = engine.name === 'chromium' ? 'on a phone (390x844, 3 device pixels to one), tapped' : 'in a 390x844 viewport or the narrowest the engine allows (MiniBrowser: 447 wide), clicked';
    const upright = (run) => Check(`upright ${where}: ${run.name}, the calculator above and the game area below, each at 2 CSS px a pixel or more, pressed where shown`,
                                   () => PlayUpright(engine, served.address, run, engine.name === 'chromium' ? phoneView : narrowView, engine.name === 'chromium'));
    if (engine.name === 'chromium') {
      await Promise.all(UprightRuns.map(upright));
    } else {
      for (const run of UprightRuns) await upright(run);
    }

    const touch = 'a finger presses the left button and a two-finger tap the right';
    const phone = 'taps on a phone (390x844, 3 device pixels to one) with 1.5 s between them type 1937';
    if (engine.name !== 'chromium') {
      NotHere(controls, 'touch input is sent through Chromium\'s own protocol');
      NotHere(touch, 'touch input is sent through Chromium\'s own protocol');
      NotHere(phone, 'touch input is sent through Chromium\'s own protocol');
    } else {
      await Check(touch, async () => {
        const tab = await Open(engine, `${served.address}?scale=1&clock=00:00:00`, {hasTouch: true});
        await AwaitPicture(tab, snapshots[0].start, 1, 'touch-start');
        const Touch = async (points) => {
          await Tap(tab, points, 1);
          await tab.Wait(ClickGap);
        };
        // 7 x 8 = and 1 / 0 = by finger, then two fingers widen the window.
        for (const key of ['7', '×', '8', '=']) await Touch([Keys[key]]);
        await AwaitPicture(tab, snapshots[0]['fifty-six'], 1, 'touch-fifty-six');
        for (const key of ['1', '÷', '0', '=']) await Touch([Keys[key]]);
        await AwaitPicture(tab, snapshots[0].error, 1, 'touch-error');
        await Touch([[84, 64], [100, 64]]);
        await AwaitPicture(tab, snapshots[0].wide, 1, 'touch-wide');
        await tab.Close();
      });

      await Check(controls, async () => {
        const tab = await Open(engine, `${served.address}?clock=00:00:00`, {viewport: {width: 568, height: 320}, deviceScaleFactor: 2,
                                                                            hasTouch: true, isMobile: true, permissions: ['clipboard-write']});
        while (!await tab.Evaluate(() => performance.getEntriesByName('quib-first-frame').length > 0)) await tab.Wait(10);
        const Boxes = () => tab.Evaluate(() => {
          const Box = (element) => { const b = element.getBoundingClientRect(); return {x: b.x, y: b.y, width: b.width, height: b.height}; };
          // The links lie in sentences: a finger has the sentence's line.
          const shown = [...document.querySelectorAll('footer button')].filter((element) => element.getClientRects().length > 0);
          return {stage: Box(document.getElementById('stage')), canvas: Box(document.getElementById('quib')),
                  notice: document.getElementById('notice').hidden ? null : Box(document.getElementById('notice')),
                  controls: shown.map((element) => ({name: element.textContent, ...Box(element)}))};
        });
        const before = await Boxes();
        for (const control of before.controls) {
          assert.ok(control.width >= 44 && control.height >= 44, `${control.name} is ${control.width}x${control.height} CSS px`);
        }
        const Middle = (box) => [{x: box.x + box.width / 2, y: box.y + box.height / 2}];
        const share = before.controls.find((control) => control.name === 'Share');
        for (const goes of ['by itself', 'at a tap']) {
          await TapAt(tab, Middle(share));
          await tab.Evaluate(() => new Promise((resolve) => {
            const Look = () => (document.getElementById('notice').hidden ? setTimeout(Look, 20) : resolve());
            Look();
          }));
          const shown = await Boxes();
          assert.deepStrictEqual([shown.stage, shown.canvas], [before.stage, before.canvas], `a notice moved or shrank the game (${goes})`);
          assert.ok(shown.notice.y >= shown.canvas.y + shown.canvas.height, 'the notice covers the game');
          const started = Date.now();
          if (goes === 'at a tap') await TapAt(tab, Middle(shown.notice));
          while (!await tab.Evaluate(() => document.getElementById('notice').hidden)) {
            assert.ok(Date.now() - started < 10000, `the notice did not go ${goes}`);
            await tab.Wait(50);
          }
          if (goes === 'at a tap') assert.ok(Date.now() - started < 1000, 'the notice went, but not at the tap');
        }
        assert.deepStrictEqual(await tab.Errors(), []);
        await tab.Close();
      });

      // Each tap comes after a pause long enough for the program to have settled at the last one.
      await Check(phone, async () => {
        const run = {name: 'phone', steps: [{clicks: ['1', '9', '3', '7'], snapshot: '1937'}]};
        const files = Snapshots(run);
        const tab = await Open(engine, `${served.address}?clock=00:00:00`,
                               {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true});
        // Upright, the calculator fills the width: 6 device pixels (2 CSS pixels) to one.
        await AwaitPicture(tab, snapshots[0].start, 6, 'phone-start');
        for (const key of run.steps[0].clicks) {
          await tab.Wait(1500);
          await Tap(tab, [Keys[key]], 6);
        }
        await AwaitPicture(tab, files['1937'], 6, 'phone-1937');
        await tab.Close();
      });

    }

    const automation = 'a right click of WebDriver\'s own, whose release is named the left, widens the window and lets go';
    if (engine.name !== 'webkit') {
      NotHere(automation, 'only WebKitGTK\'s automation names the release so');
    } else {
      await Check(automation, async () => {
        const files = Snapshots({name: 'automation', steps: [{clicks: [['right', 84, 64]], snapshot: 'wide'},
                                                             {clicks: ['game'], snapshot: 'menu'}]});
        const tab = await Open(engine, `${served.address}?scale=1&clock=00:00:00`);
        await AwaitPicture(tab, snapshots[0].start, 1, 'automation-start');
        const box = await tab.CanvasBox();
        await tab.AutomationClick(box.x + 84.5, box.y + 64.5, 'right');
        await AwaitPicture(tab, files.wide, 1, 'automation-wide');
        await tab.Wait(ClickGap);
        await ClickCanvas(tab, Click('game'), 1);
        await AwaitPicture(tab, files.menu, 1, 'automation-menu');
        await tab.Close();
      });
    }

    // The link's text made as the page makes it (raw DEFLATE, base64url), here by Node's zlib.
    await Check('a link plays its game at its own pace, leaves the address, and hands the game over', async () => {
      const script = ['clock 00:00:00', ...['7', '×', '8', '='].map((key, i) => `${1000 + i * 500} click left ${Keys[key].join(' ')}`)];
      const text = zlib.deflateRawSync(Buffer.from(script.join('\n') + '\n')).toString('base64url');
      const tab = await Open(engine, `${served.address}?scale=1#${text}`);
      const resume = snapshots[Runs.findIndex((run) => run.name === 'resume')];
      await AwaitPicture(tab, resume['fifty-six'], 1, 'link-fifty-six');
      assert.strictEqual(await tab.Evaluate(() => location.href), `${served.address}?scale=1`);
      for (const key of ['+', '1', '=']) {
        await ClickCanvas(tab, Click(key), 1);
        await Settle(tab, 2, ClickGap - 60);
      }
      await AwaitPicture(tab, resume['fifty-seven'], 1, 'link-fifty-seven');
      assert.deepStrictEqual(await tab.Errors(), []);
      await tab.Close();
    });

    const unusable = 'a ?scale= or ?clock= that cannot be used is one warning each on the console, alike';
    if (engine.name === 'webkit') {
      NotHere(unusable, 'WebDriver runs a script only after the page\'s own, when the warnings have been given');
    } else {
      await Check(unusable, async () => {
        const KeepWarnings = () => {
          window.quibWarnings = [];
          const warn = console.warn;
          console.warn = (...parts) => { window.quibWarnings.push(parts.join(' ')); warn.apply(console, parts); };
        };
        const tab = await Open(engine, `${served.address}?scale=9&clock=25:00:00`, {}, [KeepWarnings]);
        await AwaitPicture(tab, snapshots[0].start, 2, 'unusable-settings');
        assert.deepStrictEqual(await tab.Evaluate(() => window.quibWarnings), [
          'Quib: scale=9 is not a whole number from 1 to 8; the largest that fits is used',
          'Quib: clock=25:00:00 is not HH:MM:SS; the local time is used',
        ]);
        assert.deepStrictEqual(await tab.Errors(), []);
        await tab.Close();
      });
    }

    await Check('the licences of the glyphs are served beside the page', async () => {
      const response = await fetch(new URL('LICENSE-glyphs.txt', served.address));
      assert.strictEqual(response.status, 200);
      assert.match(response.headers.get('content-type'), /^text\/plain/);
      const text = await response.text();
      for (const wanted of ['Unifont-JP', 'SIL OPEN FONT LICENSE', 'GNU Font Embedding Exception', 'DejaVu Sans Bold',
                            'Bitstream Vera is a trademark of Bitstream, Inc.']) {
        assert.ok(text.includes(wanted), `LICENSE-glyphs.txt does not name ${wanted}`);
      }
    });

    const noWasm = 'a browser without WebAssembly shows one sentence instead of the canvas';
    if (engine.name === 'webkit') {
      NotHere(noWasm, 'WebDriver runs a script only after the page\'s own, when WebAssembly has been used');
    } else {
      await Check(noWasm, async () => {
        const tab = await engine.Open(served.address, {initScripts: [() => { delete window.WebAssembly; }]});
        const shown = await tab.Evaluate(() => [document.getElementsByTagName('canvas').length,
                                                 document.getElementById('failure').innerText, document.title]);
        assert.deepStrictEqual(shown, [0, 'Quib needs a browser that runs WebAssembly, and this one does not.', 'Ｑｕｉｂ']);
        await tab.Close();
      });
    }
  } finally {
    await engine.Close();
    served.server.close();
  }
  console.log(`${engineName}: ${checks.Summary()} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  process.exitCode = checks.failed === 0 ? 0 : 1;
}

Main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
