// The page's kept and shared sessions, on their own: the link's text both ways, the kept session
// written as it goes and read back whole after a kill at any write, its limit, two tabs, and the
// sources a session can come from.
// usage: node sessions_test.js
'use strict';
const assert = require('assert');
const zlib = require('zlib');
const Q = require('../../src/web/sessions.js');
const {Checks} = require('../../tools/web/checks.js');

// localStorage as the browser keeps it: strings by key, a quota of characters, and a kill after
// a number of writes (every write after it is lost, as when the tab is killed).
class Store {
  constructor({quota = Infinity, writes = Infinity} = {}) {
    this.map = new Map();
    this.quota = quota;
    this.writes = writes;
  }
  get length() { return this.map.size; }
  key(i) { return [...this.map.keys()][i] ?? null; }
  getItem(key) { return this.map.has(key) ? this.map.get(key) : null; }
  setItem(key, value) {
    if (this.writes-- <= 0) return;
    let used = value.length + key.length;
    for (const [k, v] of this.map) if (k !== key) used += k.length + v.length;
    if (used > this.quota) throw Object.assign(new Error('quota'), {name: 'QuotaExceededError'});
    this.map.set(key, value);
  }
  removeItem(key) { this.map.delete(key); }
  Copy(writes) {
    const copy = new Store({quota: this.quota, writes});
    copy.map = new Map(this.map);
    return copy;
  }
}

const Tick = () => new Promise((resolve) => setTimeout(resolve, 0));
// Lets every pending write and seal finish.
async function Settled() {
  for (let i = 0; i < 20; ++i) await Tick();
}

// A session of n lines as a person's mouse makes them.
function Lines(n, from = 0) {
  const lines = [];
  for (let i = from; i < from + n; ++i) lines.push(`${(1000 + i * 16.5).toFixed(2)} move ${i % 320} ${i % 128}`);
  return lines;
}

function LinkText(script) { return zlib.deflateRawSync(Buffer.from(script)).toString('base64url'); }

const checks = [];
const Check = (name, body) => checks.push({name, body});

Check('base64url both ways, for every length of a few bytes; bad text is refused', () => {
  for (let n = 0; n < 8; ++n) {
    const bytes = Uint8Array.from({length: n}, (_, i) => (i * 97 + 200) & 255);
    const text = Q.ToBase64Url(bytes);
    assert.strictEqual(text, Buffer.from(bytes).toString('base64url'));
    assert.deepStrictEqual(Q.FromBase64Url(text), bytes);
    assert.deepStrictEqual(Q.FromBase64Url(Buffer.from(bytes).toString('base64')
      .replace(/\+/g, '-').replace(/\//g, '_')), bytes, 'padded');
  }
  for (const bad of ['ab+c', 'a b', 'abcde', 'ab/c']) assert.throws(() => Q.FromBase64Url(bad), bad);
});

Check('a link\'s text, bare or as a whole link, inflates to its script; what is not one is refused', async () => {
  const script = 'clock 00:00:00\n1000 press left 20 40\n1060 release left 20 40\n';
  assert.strictEqual(await Q.FromLinkText(LinkText(script)), script);
  assert.strictEqual(await Q.FromLinkText(`https://example.org/quib/?lang=en#${LinkText(script)}`), script);
  const bomb = zlib.deflateRawSync(Buffer.alloc(65 * 1024 * 1024, 'a')).toString('base64url');
  for (const bad of ['not a link', LinkText(script).slice(0, 20), bomb,
                     zlib.deflateRawSync(Buffer.from([0xff, 0xfe])).toString('base64url')]) {
    await assert.rejects(Q.FromLinkText(bad), bad.slice(0, 30));
  }
  // A file is a script unless it is one word.
  assert.strictEqual(await Q.FromFileText(script), script);
  assert.strictEqual(await Q.FromFileText(`\n${LinkText(script)}\n`), script);
});

Check('the kept session is written as it goes, sealed and deflated in chunks, and read back whole', async () => {
  const store = new Store();
  const sessions = new Q.Sessions(store);
  assert.strictEqual(await sessions.Start('https://example.org/quib/'), null);
  const lines = ['clock 00:00:00', ...Lines(5000)];
  for (const line of lines) {
    sessions.Record(line);
    if (Math.random() < 0.2) await Tick();
  }
  await Settled();
  const chunks = [...store.map.keys()].filter((key) => key !== 'quib-session');
  assert.ok(chunks.length >= 3, `${chunks.length} chunks`);
  assert.ok(chunks.every((key) => store.getItem(key)[0] === 'z'), 'every chunk deflated');
  const used = [...store.map.values()].reduce((sum, value) => sum + value.length, 0);
  assert.ok(used < lines.join("\n").length / 2, `${used} characters kept`);
  const again = new Q.Sessions(store);
  assert.deepStrictEqual(await again.Start('https://example.org/quib/?scale=2'), {script: lines.join('\n') + '\n', catchUp: true, until: 0});
  // The program logs the kept lines again as it replays them; only what comes after is new.
  for (const line of lines) again.Record(line);
  again.Record('99999.00 move 1 1');
  await Settled();
  assert.strictEqual((await new Q.Keeper(store).Read()), [...lines, '99999.00 move 1 1'].join('\n') + '\n');
});

Check('a kill after any write leaves a whole session: the lines up to one written, each whole', async () => {
  const lines = ['clock 00:00:00', ...Lines(2500)];
  const writes = [];
  const Play = async (store) => {
    const sessions = new Q.Sessions(store);
    await sessions.Start('https://example.org/quib/');
    for (const [i, line] of lines.entries()) {
      sessions.Record(line);
      if (i % 10 === 0) await Tick();
    }
    await Settled();
  };
  const whole = new Store();
  const counting = new Proxy(whole, {get: (target, name) => name === 'setItem'
    ? (key, value) => { writes.push(key); target.setItem(key, value); } : Reflect.get(target, name)});
  await Play(counting);
  // Every 23rd write, and each moment between a chunk's write and the tail's that names it.
  const kills = new Set();
  for (let kill = 1; kill < writes.length; kill += 23) kills.add(kill);
  writes.forEach((key, i) => { if (key !== 'quib-session') kills.add(i + 1); });
  assert.ok(kills.size > writes.length / 23 + 2, 'chunks sealed');
  let last = 0;
  for (const kill of [...kills].sort((a, b) => a - b)) {
    const store = new Store({writes: kill});
    await Play(store);
    const read = await new Q.Keeper(store).Read();
    const kept = read === null ? [] : read.split('\n').slice(0, -1);
    assert.deepStrictEqual(kept, lines.slice(0, kept.length), `killed after ${kill} writes`);
    assert.ok(kept.length >= last, 'a later kill keeps no less');
    last = kept.length;
  }
  assert.ok(last > 2000);
});

Check('past its room the session is no longer kept, said once, and a reload starts afresh', async () => {
  for (const store of [new Store({quota: 20000}), new Store()]) {
    const sessions = new Q.Sessions(store);
    const notices = [];
    sessions.onNotice = (sentence) => notices.push(sentence);
    await sessions.Start('https://example.org/quib/');
    // Lines no deflating makes short: the second store reaches the session's own limit.
    const random = () => Math.random().toString(36).slice(2);
    for (let i = 0; i < (store.quota === Infinity ? 60000 : 2000); ++i) {
      sessions.Record(`${1000 + i} clipboard "${random()}${random()}${random()}"`);
      if (i % 500 === 0) await Settled();
    }
    await Settled();
    assert.deepStrictEqual(notices, [Q.Sentences.long]);
    assert.strictEqual(store.length, 0, 'what was kept is cleared');
    assert.strictEqual(await new Q.Sessions(store).Start('https://example.org/quib/'), null);
    // The game goes on, and can still be shared whole.
    assert.ok(sessions.Script().split('\n').length > 2000);
  }
});

Check('a second tab takes the kept session over; the first stops keeping and says so', async () => {
  const store = new Store();
  const first = new Q.Sessions(store);
  const notices = [];
  first.onNotice = (sentence) => notices.push(sentence);
  await first.Start('https://example.org/quib/');
  for (const line of ['clock 00:00:00', ...Lines(10)]) first.Record(line);
  await Settled();
  const second = new Q.Sessions(store);
  assert.strictEqual((await second.Start('https://example.org/quib/')).catchUp, true);
  for (const line of ['clock 00:00:00', ...Lines(10), ...Lines(3, 100)]) second.Record(line);
  first.Record('99999.00 move 5 5');
  await Settled();
  assert.deepStrictEqual(notices, [Q.Sentences.other]);
  assert.strictEqual(await new Q.Keeper(store).Read(), ['clock 00:00:00', ...Lines(10), ...Lines(3, 100)].join('\n') + '\n');
});

Check('a link or a file replaces the kept session and leaves the address; one that cannot be played says so', async () => {
  const script = 'clock 00:00:00\n1000 press left 20 40\n1060 release left 20 40\n';
  const files = {'game.txt': script, 'link.txt': LinkText(script) + '\n', 'bad.txt': 'clock 00:00:00\nnonsense\n'};
  const Fetch = async (file) => {
    if (!(file in files)) throw new Error(`${file}: 404`);
    return files[file];
  };
  const cases = [
    {address: `https://example.org/quib/?lang=en#${LinkText(script)}`, session: {script, catchUp: false, until: 0}, left: '/quib/?lang=en'},
    {address: 'https://example.org/quib/?play=game.txt&clock=00:00:00', session: {script, catchUp: false, until: 0}, left: '/quib/?clock=00:00:00'},
    {address: 'https://example.org/quib/?play=link.txt', session: {script, catchUp: false, until: 0}, left: '/quib/'},
    {address: 'https://example.org/quib/#nonsense', notice: Q.Sentences.link, left: '/quib/'},
    {address: 'https://example.org/quib/?play=missing.txt', notice: Q.Sentences.file, left: '/quib/'},
    {address: 'https://example.org/quib/?play=../secret', notice: Q.Sentences.file, left: '/quib/'},
    {address: 'https://example.org/quib/?play=https://elsewhere.example/x', notice: Q.Sentences.file, left: '/quib/'},
  ];
  for (const {address, session, notice, left} of cases) {
    const store = new Store();
    const kept = new Q.Sessions(store);
    await kept.Start('https://example.org/quib/');
    kept.Record('clock 12:00:00');
    kept.Flush();
    const sessions = new Q.Sessions(store);
    const notices = [];
    sessions.onNotice = (sentence) => notices.push(sentence);
    assert.deepStrictEqual(await sessions.Start(address, Fetch), session || null, address);
    assert.deepStrictEqual(notices, notice ? [notice] : [], address);
    assert.strictEqual(sessions.Address(), left, address);
    assert.strictEqual(await new Q.Keeper(store).Read(), '', `${address}: the kept session is replaced`);
  }
  // The program refuses the script (bad.txt's second line): one sentence, afresh.
  const sessions = new Q.Sessions(new Store());
  const notices = [];
  sessions.onNotice = (sentence) => notices.push(sentence);
  assert.strictEqual((await sessions.Start('https://example.org/quib/?play=bad.txt', Fetch)).catchUp, false);
  sessions.Refused('line 2: unknown event "nonsense"');
  assert.deepStrictEqual(notices, [Q.Sentences.file]);
});

Check('a kept session the program cannot read is cleared, said once', async () => {
  const store = new Store();
  store.setItem('quib-session', 'abc 2\n1000 move 1 1\n');
  store.setItem('quib-session-0', 'znot deflate');
  const sessions = new Q.Sessions(store);
  const notices = [];
  sessions.onNotice = (sentence) => notices.push(sentence);
  assert.strictEqual(await sessions.Start('https://example.org/quib/'), null);
  assert.deepStrictEqual(notices, [Q.Sentences.kept]);
  assert.strictEqual(await new Q.Keeper(store).Read(), '');
  assert.strictEqual(store.getItem('quib-session-0'), null);
});

Check('the link of a session plays it: its fragment inflates to the script and where it was shared, the language kept', async () => {
  const sessions = new Q.Sessions(null);
  await sessions.Start('https://example.org/quib/');
  for (const line of ['clock 00:00:00', ...Lines(100)]) sessions.Record(line);
  const link = new URL(await sessions.Link('https://example.org/quib/?lang=en&scale=3&play=x.txt#old', 4321.5));
  assert.strictEqual(link.search, '?lang=en');
  const script = zlib.inflateRawSync(Buffer.from(link.hash.slice(1), 'base64url')).toString();
  assert.strictEqual(script, sessions.Script() + '# shared at 4321.50\n');
  // Where the program's time cannot be read, the link plays to its last input.
  const untimed = new URL(await sessions.Link('https://example.org/quib/', null));
  assert.strictEqual(zlib.inflateRawSync(Buffer.from(untimed.hash.slice(1), 'base64url')).toString(), sessions.Script());
  // Opened, it plays to there; a script without the line, to its own end.
  assert.deepStrictEqual(await new Q.Sessions(new Store()).Start(link.href), {script, catchUp: false, until: 4321.5});
  for (const [text, at] of [[script, 4321.5], [sessions.Script(), 0], ['# shared at 5\n1 move 1 1\n# shared at 7.25\r\n', 7.25],
                            ['1 move 1 1 # shared at 9\n', 0], ['#shared at 9\n', 0]]) {
    assert.strictEqual(Q.SharedAt(text), at, text);
  }
});

Check('the kept session keeps how far the program had gone when the page was left, and the next load catches up to it', async () => {
  const store = new Store();
  const sessions = new Q.Sessions(store);
  await sessions.Start('https://example.org/quib/');
  const lines = ['clock 00:00:00', ...Lines(40)];
  for (const line of lines) sessions.Record(line);
  sessions.Reached(9876.54);
  // Written at once: the page may be gone before any timer runs.
  assert.match(store.getItem('quib-session'), /^\S+ 0 9876\.54\n/);
  const script = lines.join('\n') + '\n';
  const again = new Q.Sessions(store);
  assert.deepStrictEqual(await again.Start('https://example.org/quib/'), {script, catchUp: true, until: 9876.54});
  // While the kept lines are replayed, nothing of it changes; then it goes on, kept further.
  again.Reached(10.5);
  assert.match(store.getItem('quib-session'), / 0 9876\.54\n/);
  for (const line of lines) again.Record(line);
  again.Record('20000.00 move 3 3');
  again.Reached(20500);
  for (let i = 0; i < 2000; ++i) again.Record(Lines(1, i + 50)[0]);
  await Settled();
  assert.ok(store.getItem('quib-session-0') !== null, 'a chunk sealed');
  assert.strictEqual((await new Q.Sessions(store).Start('https://example.org/quib/')).until, 20500);
  // A session kept before the page kept the time, and one started afresh: up to the last input.
  const old = new Store();
  old.setItem('quib-session', 'abc 0\nclock 00:00:00\n1000 move 1 1\n');
  assert.deepStrictEqual(await new Q.Sessions(old).Start('https://example.org/quib/'),
                         {script: 'clock 00:00:00\n1000 move 1 1\n', catchUp: true, until: 0});
  const fresh = new Q.Sessions(store);
  await fresh.Start('https://example.org/quib/#' + LinkText('clock 00:00:00\n'));
  fresh.Flush();
  assert.match(store.getItem('quib-session'), /^\S+ 0\n/);
});

(async () => {
  const run = new Checks({detail: (error) => error.stack});
  for (const {name, body} of checks) await run.Check(name, body);
  console.log(run.Summary());
  process.exit(run.failed === 0 ? 0 : 1);
})();
