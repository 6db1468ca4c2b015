// The static server of make run-web: GET and HEAD alike, the licence text as text, gzip where it
// is taken, validators and the 304s they earn, and a port that is taken said in one line with the
// way to choose another.
//   node serve_test.js OUTPUT_FOLDER
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const zlib = require('zlib');
const path = require('path');
const {Checks} = require('../../tools/web/checks.js');
const {Serve} = require('../../tools/web/serve.js');

const folder = path.join(process.argv[2], 'serve-test');
fs.mkdirSync(folder, {recursive: true});
fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><title>Quib</title>\n');
fs.writeFileSync(path.join(folder, 'LICENSE-glyphs.txt'), 'the glyphs\' licences\n');
const code = 'var quib = 1;\n'.repeat(400);
fs.writeFileSync(path.join(folder, 'quib.js'), code);
fs.writeFileSync(path.join(folder, 'icon-32.png'), Buffer.alloc(300, 7));

function Ask(address, method, file, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.request(new URL(file, address), {method, headers}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => { chunks.push(chunk); });
      response.on('end', () => {
        const raw = Buffer.concat(chunks);
        resolve({status: response.statusCode, headers: response.headers, raw, body: raw.toString()});
      });
    });
    request.on('error', reject);
    request.end();
  });
}

async function Main() {
  const {server, address} = await new Promise((resolve) => Serve(folder, 0, (s, a) => resolve({server: s, address: a})));
  const checks = new Checks();
  const Check = checks.Check;
  try {
    await Check('HEAD answers as GET does, without the body', async () => {
      for (const file of ['/', '/index.html', '/LICENSE-glyphs.txt']) {
        const get = await Ask(address, 'GET', file), head = await Ask(address, 'HEAD', file);
        assert.strictEqual(get.status, 200, file);
        assert.strictEqual(head.status, 200, file);
        assert.strictEqual(head.headers['content-type'], get.headers['content-type'], file);
        assert.strictEqual(head.headers['content-length'], String(Buffer.byteLength(get.body)), file);
        assert.strictEqual(head.body, '', file);
      }
    });
    await Check('the licence text is served as text', async () => {
      const got = await Ask(address, 'GET', '/LICENSE-glyphs.txt');
      assert.strictEqual(got.headers['content-type'], 'text/plain; charset=utf-8');
      assert.strictEqual(got.body, 'the glyphs\' licences\n');
    });
    await Check('gzip to a client that takes it, for text and code; pictures and other clients as they are', async () => {
      const cases = [
        {file: '/quib.js', accept: 'gzip, deflate, br', gzip: true, bytes: Buffer.from(code)},
        {file: '/quib.js', accept: 'br;q=1, gzip;q=0.8', gzip: true, bytes: Buffer.from(code)},
        {file: '/quib.js', accept: 'br, gzip;q=0', gzip: false, bytes: Buffer.from(code)},
        // Smaller as it is than gzipped.
        {file: '/index.html', accept: 'gzip', gzip: false, bytes: fs.readFileSync(path.join(folder, 'index.html'))},
        {file: '/quib.js', accept: 'identity', gzip: false, bytes: Buffer.from(code)},
        {file: '/quib.js', accept: undefined, gzip: false, bytes: Buffer.from(code)},
        {file: '/icon-32.png', accept: 'gzip', gzip: false, bytes: Buffer.alloc(300, 7)},
      ];
      for (const c of cases) {
        const label = `${c.file} for ${c.accept}`;
        const got = await Ask(address, 'GET', c.file, c.accept === undefined ? {} : {'Accept-Encoding': c.accept});
        assert.strictEqual(got.status, 200, label);
        assert.strictEqual(got.headers['content-encoding'], c.gzip ? 'gzip' : undefined, label);
        assert.strictEqual(Number(got.headers['content-length']), got.raw.length, label);
        assert.ok((c.gzip ? zlib.gunzipSync(got.raw) : got.raw).equals(c.bytes), label);
        if (c.gzip) assert.ok(got.raw.length < c.bytes.length / 4, `${label}: ${got.raw.length} bytes`);
      }
    });
    await Check('validators on every file, and a 304 without a body for a copy that is current, whichever encoding', async () => {
      for (const accept of ['gzip', 'identity']) {
        const first = await Ask(address, 'GET', '/quib.js', {'Accept-Encoding': accept});
        const tag = first.headers.etag, modified = first.headers['last-modified'];
        assert.match(tag, /^"[^"]+"$/, accept);
        assert.ok(!Number.isNaN(Date.parse(modified)), accept);
        for (const [label, headers, status] of [
          ['its tag', {'If-None-Match': tag}, 304],
          ['its tag among others', {'If-None-Match': `"other", ${tag}`}, 304],
          ['its date', {'If-Modified-Since': modified}, 304],
          ['another tag', {'If-None-Match': '"other"'}, 200],
          ['another tag, with its date', {'If-None-Match': '"other"', 'If-Modified-Since': modified}, 200],
          ['an earlier date', {'If-Modified-Since': new Date(Date.parse(modified) - 60000).toUTCString()}, 200],
        ]) {
          const got = await Ask(address, 'GET', '/quib.js', {'Accept-Encoding': accept, ...headers});
          assert.strictEqual(got.status, status, `${accept}, ${label}`);
          if (status === 304) assert.strictEqual(got.raw.length, 0, `${accept}, ${label}`);
        }
      }
      // The file rewritten (a new build): the old tag no longer matches, and the new bytes come.
      const before = await Ask(address, 'GET', '/quib.js');
      fs.writeFileSync(path.join(folder, 'quib.js'), code + 'var built = 2;\n');
      const after = await Ask(address, 'GET', '/quib.js', {'If-None-Match': before.headers.etag});
      assert.strictEqual(after.status, 200);
      assert.notStrictEqual(after.headers.etag, before.headers.etag);
      assert.strictEqual(after.body, code + 'var built = 2;\n');
      fs.writeFileSync(path.join(folder, 'quib.js'), code);
    });
    await Check('nothing outside the folder, and nothing but GET and HEAD', async () => {
      assert.strictEqual((await Ask(address, 'GET', '/../serve_test.js')).status, 404);
      assert.strictEqual((await Ask(address, 'GET', '/%2e%2e/serve_test.js')).status, 404);
      assert.strictEqual((await Ask(address, 'POST', '/index.html')).status, 404);
      assert.strictEqual((await Ask(address, 'GET', '/no-such-file')).status, 404);
    });
    await Check('a port that is taken is one line saying how to choose another', async () => {
      const port = server.address().port;
      const run = childProcess.spawnSync(process.execPath, [path.join(__dirname, '../../tools/web/serve.js'), folder,
                                                             String(port)], {encoding: 'utf8', timeout: 20000});
      assert.strictEqual(run.status, 1);
      assert.strictEqual(run.stdout, '');
      assert.strictEqual(run.stderr, `serve.js: port ${port} of 127.0.0.1 is taken; choose another with WEB_PORT, ` +
                                     `as in make run-web WEB_PORT=${port + 1}\n`);
    });
  } finally {
    server.close();
  }
  console.log(checks.Summary());
  process.exitCode = checks.failed === 0 ? 0 : 1;
}

Main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
