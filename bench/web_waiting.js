// The whole browser's processor time while the page waits on each kind of screen, in each engine.
// usage: node bench/web_waiting.js WEB_FOLDER [ENGINE...]   (chromium, firefox, webkit; all three
// unless named; NODE_PATH names playwright-core's folder)
//
// The browser is every process under this one, as /proc counts them: for WebKit that takes in the
// private X server it draws on, as a desktop's would be charged for it.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const {ServeFolder} = require('../tools/web/chromium.js');
const {StartEngine} = require('../tools/web/engines.js');

const [webFolder, ...asked] = process.argv.slice(2);
const Engines = asked.length > 0 ? asked : ['chromium', 'firefox', 'webkit'];

function Row(what, figure, goal) {
  console.log(`${what.padEnd(58)} ${String(figure).padStart(12)}  ${goal}`);
}

// The processor time of every process under this one, in seconds, with that of the children
// each has waited for: a browser's processes come and go while it waits.
function BrowserSeconds() {
  const parents = new Map(), seconds = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch (error) {
      continue;  // gone meanwhile
    }
    // The fields after the command's name, which may hold spaces: state, parent, ..., utime,
    // stime, cutime, cstime.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(name, fields[1]);
    seconds.set(name, fields.slice(11, 15).reduce((sum, ticks) => sum + Number(ticks), 0) / ClockTicks);
  }
  const under = new Set([String(process.pid)]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [name, parent] of parents) {
      if (!under.has(name) && under.has(parent)) {
        under.add(name);
        grew = true;
      }
    }
  }
  under.delete(String(process.pid));
  return [...under].reduce((sum, name) => sum + seconds.get(name), 0);
}
const ClockTicks = Number(childProcess.execFileSync('getconf', ['CLK_TCK']).toString());

// Each screen reached by clicks on a page of its own (each click [x, y, and the ms it is given])
// and left to settle: the calculator, the menu, the slot machine at rest, reversi waiting for the
// player's move (after the choice of who begins, whichever it was, and the robot's move if it
// began), the pairs prompt, and the calculator again, since a browser's own work fades as it
// runs. Each waiting screen may take at most 0.3 points of a core more than the calculator, the
// mean of its two figures.
const Calculator = {name: 'the calculator', clicks: [[52, 40, 1000]]};
const Screens = [
  Calculator,
  {name: 'the menu', clicks: [[148, 112, 1000]]},
  {name: 'the slot machine at rest', clicks: [[148, 112, 1000], [248, 20, 4000]]},
  {name: 'reversi, the player\'s turn', clicks: [[148, 112, 1000], [248, 52, 4000], [248, 64, 10000]]},
  {name: 'the pairs prompt', clicks: [[148, 112, 1000], [248, 84, 15000]]},
  {...Calculator, name: 'the calculator again'},
];
const Over = 20;  // seconds

async function Open(engine, address) {
  const tab = await engine.Open(`${address}?scale=2&clock=00:00:00`);
  while (!await tab.Evaluate(() => performance.getEntriesByName('quib-first-frame').length > 0)) await tab.Wait(50);
  return tab;
}

async function Measure(engineName, address) {
  const engine = await StartEngine(engineName);
  const cores = {};
  try {
    // The browser's first page starts what every page after it shares (the program compiled
    // again, faster, while it runs; the browser's own processes): a page opened and left first,
    // so that the calculator is not charged with it.
    const first = await Open(engine, address);
    await first.Wait(15000);
    await first.Close();
    for (const screen of Screens) {
      const tab = await Open(engine, address);
      for (const [x, y, after] of screen.clicks) {
        const box = await tab.CanvasBox();
        await tab.Move(box.x + (x + 0.5) * 2, box.y + (y + 0.5) * 2);
        await tab.Down('left');
        await tab.Wait(60);
        await tab.Up('left');
        await tab.Wait(after);
      }
      // The audio context, started by the clicks, has gone to sleep.
      await tab.Wait(2000);
      const before = BrowserSeconds(), started = Date.now();
      await tab.Wait(Over * 1000);
      cores[screen.name] = (BrowserSeconds() - before) / ((Date.now() - started) / 1000) * 100;
      await tab.Close();
    }
  } finally {
    await engine.Close();
  }
  const calculator = (cores[Calculator.name] + cores['the calculator again']) / 2;
  Row(`${engineName}, the whole browser waiting, over ${Over} s (% of a core)`, '', '');
  for (const screen of Screens) {
    const figure = cores[screen.name];
    const waiting = screen.clicks !== Calculator.clicks;
    const goal = waiting ? `at most ${(calculator + 0.3).toFixed(2)}, the calculator's + 0.3` : '';
    Row(`  on ${screen.name}`, figure.toFixed(2), goal);
  }
}

async function Main() {
  const served = await ServeFolder(webFolder);
  try {
    for (const engine of Engines) await Measure(engine, served.address);
  } finally {
    served.server.close();
  }
}

Main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
