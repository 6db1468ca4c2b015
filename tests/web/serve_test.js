// The static server of make run-web: GET and HEAD alike, the licence text as text, and a port that
// is taken said in one line with the way to choose another.
//   node serve_test.js OUTPUT_FOLDER
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const {Checks} = require('../../tools/web/checks.js');
const {Serve} = require('../../tools/web/serve.js');

const folder = path.join(process.argv[2], 'serve-test');
fs.mkdirSync(folder, {recursive: true});
fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><title>Quib</title>\n');
fs.writeFileSync(path.join(folder, 'LICENSE-glyphs.txt'), 'the glyphs\' licences\n');

function Ask(address, method, file) {
  return new Promise((resolve, reject) => {
    const request = http.request(new URL(file, address), {method}, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body}));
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
