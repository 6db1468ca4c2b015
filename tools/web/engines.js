// The three browser engines the page is tested in, each opening tabs of one shape: Chromium, and
// Firefox ESR over WebDriver BiDi, through Playwright; WebKitGTK's MiniBrowser through WebKitWebDriver
// under a private Xvfb, with a person's mouse and keys sent to its window by xdotool.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const playwright = require('playwright-core');
const {Launch: LaunchChromium} = require('./chromium.js');

// The browser's key for each X name the tests type.
const BrowserKeys = {asterisk: '*', Return: 'Enter', KP_Divide: 'NumpadDivide', KP_Enter: 'NumpadEnter',
                     period: '.', minus: '-', equal: '=', plus: '+', Control_L: 'Control', space: ' '};
// Over WebDriver BiDi Playwright's Enter is WebDriver's, the keypad's, and it has no other: Return
// and KP_Enter both come as KP_Enter.
const FirefoxKeys = {...BrowserKeys, KP_Enter: 'Enter'};
// Firefox lets the page's sound start, on a stand-in sound device where the machine has none, and
// its clipboard be read as a person's paste would.
const FirefoxPreferences = {'media.autoplay.default': 0, 'media.autoplay.block-webaudio': false,
                            'media.cubeb.force_mock_context': true, 'dom.events.testing.asyncClipboard': true};
const XButtons = {left: 1, right: 3};

// A program on PATH, or the first of the paths that exists.
function Find(name, paths = []) {
  for (const file of paths) if (fs.existsSync(file)) return file;
  const found = childProcess.spawnSync('sh', ['-c', `command -v ${name}`]).stdout.toString().trim();
  if (found === '') throw new Error(`${name} is not installed: scripts/install-deps.sh test installs it`);
  return found;
}

// A tab of Chromium or Firefox: Playwright's page, with the input of a person through it.
class PlaywrightTab {
  constructor(engine, context, page) {
    this.engine = engine;
    this.context = context;
    this.page = page;
    this.current = page;  // the page that has the focus, and so the keys
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('console', (message) => { if (message.type() === 'error') this.errors.push(message.text()); });
  }
  Evaluate(body, argument) { return this.page.evaluate(body, argument); }
  Wait(milliseconds) { return this.page.waitForTimeout(milliseconds); }
  CanvasBox() { return this.page.locator('#quib').boundingBox(); }
  Move(x, y) { return this.page.mouse.move(x, y); }
  Down(button) { return this.page.mouse.down({button}); }
  Up(button) { return this.page.mouse.up({button}); }
  KeyDown(name) { return this.current.keyboard.down(this.engine.keys[name] || name); }
  KeyUp(name) { return this.current.keyboard.up(this.engine.keys[name] || name); }
  WriteClipboard(text) { return this.page.evaluate((text) => navigator.clipboard.writeText(text), text); }
  ReadClipboard() { return this.page.evaluate(() => navigator.clipboard.readText()); }

  // Another tab comes to the front and takes the focus and the keys; Back brings this one back.
  // Playwright tells Chromium's pages they keep the focus whatever comes to the front, unless told not to.
  async Away() {
    this.other = await this.context.newPage();
    if (this.engine.name === 'chromium') {
      for (const page of [this.page, this.other]) {
        await (await this.context.newCDPSession(page)).send('Emulation.setFocusEmulationEnabled', {enabled: false});
      }
    }
    await this.other.bringToFront();
    this.current = this.other;
  }
  async Back() {
    await this.page.bringToFront();
    await this.other.close();
    this.current = this.page;
  }
  async Errors() { return this.errors; }
  // The page loaded again, as a person's reload does; the scripts run before its own run again.
  Reload() { return this.page.reload(); }
  Close() { return this.context.close(); }
}

class PlaywrightEngine {
  constructor(name, browser) {
    this.name = name;
    this.browser = browser;
    this.keys = name === 'firefox' ? FirefoxKeys : BrowserKeys;
  }
  // options: Playwright's for the context (viewport, permissions, hasTouch, ...), and initScripts,
  // functions run before the page's own. Firefox's clipboard needs no permission, and it takes
  // none for every address at once.
  async Open(address, {initScripts = [], permissions, ...options} = {}) {
    if (permissions && this.name !== 'firefox') options.permissions = permissions;
    const context = await this.browser.newContext({viewport: {width: 800, height: 600}, ...options});
    const page = await context.newPage();
    const tab = new PlaywrightTab(this, context, page);
    for (const script of initScripts) await page.addInitScript(script);
    await page.goto(address);
    return tab;
  }
  Close() { return this.browser.close(); }
}

// A tab of MiniBrowser: WebDriver reads and runs scripts in it, xdotool moves the pointer and types.
class WebKitTab {
  constructor(engine, handle) {
    this.engine = engine;
    this.driver = engine.driver;
    this.handle = handle;
    this.page = null;
  }
  // The body, a function, run with the argument in the page; its promise is awaited.
  Evaluate(body, argument) {
    return this.driver.executeScript(`return (${body})(arguments[0]);`, argument);
  }
  Wait(milliseconds) { return new Promise((resolve) => setTimeout(resolve, milliseconds)); }
  CanvasBox() {
    return this.Evaluate(() => {
      const box = document.getElementById('quib').getBoundingClientRect();
      return {x: box.x, y: box.y, width: box.width, height: box.height};
    });
  }
  // Points of the viewport, in CSS pixels, to the screen's pixels.
  Move(x, y) {
    this.engine.Xdotool(['mousemove', String(Math.floor(this.origin[0] + x)), String(Math.floor(this.origin[1] + y))]);
  }
  Down(button) { this.engine.Xdotool(['mousedown', String(XButtons[button])]); }
  Up(button) { this.engine.Xdotool(['mouseup', String(XButtons[button])]); }
  // A click of WebDriver's own input, not a person's: its release of the right button is named the left.
  async AutomationClick(x, y, button) {
    const {Button, Origin} = require('selenium-webdriver');
    const which = button === 'right' ? Button.RIGHT : Button.LEFT;
    await this.driver.actions().move({x: Math.floor(x), y: Math.floor(y), origin: Origin.VIEWPORT})
      .press(which).pause(60).release(which).perform();
  }
  KeyDown(name) { this.engine.Xdotool(['keydown', name]); }
  KeyUp(name) { this.engine.Xdotool(['keyup', name]); }
  // The X clipboard of the private display, which the browser's is.
  WriteClipboard(text) {
    childProcess.execFileSync(this.engine.xclip, ['-selection', 'clipboard', '-i'],
                              {input: text, env: this.engine.environment, stdio: ['pipe', 'ignore', 'inherit']});
  }
  ReadClipboard() {
    return childProcess.execFileSync(this.engine.xclip, ['-selection', 'clipboard', '-o'],
                                     {env: this.engine.environment}).toString();
  }
  // Another program's window takes the focus, as a person's click on it would.
  Away() { this.engine.Xdotool(['windowfocus', '--sync', this.engine.otherWindow]); }
  Back() { this.engine.Xdotool(['windowfocus', '--sync', this.engine.window]); }
  Errors() { return this.Evaluate(() => window.quibErrors); }
  async Reload() { return this.engine.Load(this, await this.driver.getCurrentUrl()); }
  Close() { return this.driver.get('about:blank'); }
}

class WebKitEngine {
  constructor() { this.name = 'webkit'; }

  // What it started is stopped again if it cannot go on, or the test would wait for them for ever.
  async Start() {
    this.xclip = Find('xclip');
    this.xdotool = Find('xdotool');
    const display = await StartXvfb();
    this.xvfb = display.process;
    try {
      return await this.StartOn(display);
    } catch (error) {
      for (const started of [this.other, this.webDriver, this.xvfb]) if (started) started.kill();
      throw error;
    }
  }

  async StartOn(display) {
    this.environment = {...process.env, DISPLAY: display.name};
    delete this.environment.WAYLAND_DISPLAY;
    // No key repeats: on a busy machine a key held for a moment would repeat, late, into the page.
    childProcess.execFileSync(Find('xset'), ['r', 'off'], {env: this.environment});
    const port = await FreePort();
    this.webDriver = childProcess.spawn(Find('WebKitWebDriver'), [`--port=${port}`],
                                        {env: this.environment, stdio: ['ignore', 'ignore', 'inherit']});
    const {WebDriver, Capabilities} = require('selenium-webdriver');
    const http = require('selenium-webdriver/http');
    const server = `http://127.0.0.1:${port}`;
    await AwaitListening(port);
    const browser = process.env.QUIB_MINIBROWSER ||
                    Find('MiniBrowser', ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                                         '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser']);
    this.driver = await WebDriver.createSession(new http.Executor(new http.HttpClient(server)), new Capabilities({
      'webkitgtk:browserOptions': {binary: browser, args: ['--automation']},
    }));
    this.handle = await this.driver.getWindowHandle();
    // The keys go to the window that has the focus, not to the one under the pointer; another
    // program's window beside it can take the focus away.
    this.window = this.XdotoolOutput(['search', '--sync', '--onlyvisible', '--class', 'MiniBrowser']).split('\n')[0];
    this.other = childProcess.spawn(Find('xlogo'), ['-geometry', '100x100+1100+100'], {env: this.environment, stdio: 'ignore'});
    this.otherWindow = this.XdotoolOutput(['search', '--sync', '--onlyvisible', '--class', 'xlogo']).split('\n')[0];
    this.Xdotool(['windowfocus', '--sync', this.window]);
    return this;
  }

  XdotoolOutput(commands) {
    return childProcess.execFileSync(this.xdotool, commands, {env: this.environment, stdio: ['ignore', 'pipe', 'inherit']})
      .toString().trim();
  }

  Xdotool(commands) {
    childProcess.execFileSync(this.xdotool, commands, {env: this.environment, stdio: ['ignore', 'ignore', 'inherit']});
  }

  // A tab of the size asked (its viewport, in CSS pixels) at the address; hasTouch and permissions
  // have no meaning here: the tests that need touch are Chromium's, and the X clipboard needs no permission.
  // MiniBrowser shows the tab it started with: every page opens in it, one at a time.
  async Open(address, {initScripts = [], viewport = {width: 800, height: 600}} = {}) {
    const tab = new WebKitTab(this, this.handle);
    // The window is the viewport and the browser's bar above it.
    const inner = await tab.Evaluate(() => [window.outerWidth - window.innerWidth, window.outerHeight - window.innerHeight]);
    await this.driver.manage().window().setRect({x: 0, y: 0, width: viewport.width + inner[0],
                                                  height: viewport.height + inner[1]});
    // Every page opens in the one tab, whose origin keeps the game the last page kept: each starts
    // afresh, as a new context of the other engines does. The last page has left, and kept its
    // last lines, by the time another of the origin's files is shown.
    await this.driver.get(new URL('LICENSE-glyphs.txt', address).href);
    await tab.Evaluate(() => localStorage.clear());
    tab.initScripts = initScripts;
    await this.Load(tab, address);
    return tab;
  }

  // The address in the tab, watched for errors, with the keys; then the tab's scripts.
  async Load(tab, address) {
    await this.driver.get(address);
    await tab.Evaluate(() => {
      window.quibErrors = [];
      window.addEventListener('error', (event) => window.quibErrors.push(event.message));
      const error = console.error;
      console.error = (...parts) => { window.quibErrors.push(parts.join(' ')); error.apply(console, parts); };
    });
    tab.origin = await this.ViewportOrigin(tab);
    // A click beside the canvas gives the page the keys, which a tab closed before may have left
    // with the browser's address bar; it is over before the page's scripts begin to count.
    await tab.Evaluate(() => {
      window.quibClicked = false;
      window.addEventListener('mouseup', () => { window.quibClicked = true; }, {once: true});
    });
    this.Xdotool(['windowfocus', '--sync', this.window]);
    tab.Move(1, 1);
    this.Xdotool(['click', '1']);
    while (!await tab.Evaluate(() => window.quibClicked)) await tab.Wait(10);
    // Scripts WebDriver runs come after the page's own: here, only after it has loaded.
    for (const script of tab.initScripts) await tab.Evaluate(script);
  }

  // Where the viewport's corner lies on the screen, from a move of the pointer over it.
  async ViewportOrigin(tab) {
    await tab.Evaluate(() => {
      window.quibOrigin = null;
      window.addEventListener('mousemove', (event) => {
        window.quibOrigin = [event.screenX - event.clientX, event.screenY - event.clientY];
      }, {once: true});
    });
    const rect = await this.driver.manage().window().getRect();
    for (let step = 0; step < 50; ++step) {
      this.Xdotool(['mousemove', String(rect.x + rect.width / 2 + step % 2), String(rect.y + rect.height / 2)]);
      const origin = await tab.Evaluate(() => window.quibOrigin);
      if (origin !== null) return origin;
      await tab.Wait(20);
    }
    throw new Error('the pointer moved over MiniBrowser, but its page saw no move');
  }

  async Close() {
    try {
      await this.driver.quit();
    } finally {
      if (this.other) this.other.kill();
      this.webDriver.kill();
      this.xvfb.kill();
    }
  }
}

// A free port of 127.0.0.1, for a server to listen on next.
function FreePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

function AwaitListening(port, timeout = 10000) {
  const end = Date.now() + timeout;
  return new Promise((resolve, reject) => {
    const Try = () => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.destroy(); resolve(); });
      socket.on('error', () => {
        if (Date.now() > end) reject(new Error(`nothing listens on port ${port} after ${timeout} ms`));
        else setTimeout(Try, 50);
      });
    };
    Try();
  });
}

// An Xvfb of 24 bits on a display it picks itself, keeping its settings between clients: {process, name}.
function StartXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = childProcess.spawn(Find('Xvfb'), ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
                                    {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let number = '';
    xvfb.stdio[3].on('data', (data) => {
      number += data.toString();
      if (number.endsWith('\n')) resolve({process: xvfb, name: `:${number.trim()}`});
    });
    xvfb.on('error', reject);
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it gave a display`)));
  });
}

// The engine by name: chromium, firefox or webkit. Firefox is Debian's firefox-esr unless
// QUIB_FIREFOX names another.
async function StartEngine(name) {
  if (name === 'chromium') return new PlaywrightEngine(name, await LaunchChromium());
  if (name === 'firefox') {
    const browser = await playwright._bidiFirefox.launch({executablePath: Find(process.env.QUIB_FIREFOX || 'firefox-esr'),
                                                          firefoxUserPrefs: FirefoxPreferences});
    return new PlaywrightEngine(name, browser);
  }
  if (name === 'webkit') return new WebKitEngine().Start();
  throw new Error(`no engine called ${name}: chromium, firefox or webkit`);
}

module.exports = {StartEngine};
