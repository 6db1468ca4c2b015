// Serves a folder of static files on 127.0.0.1 and prints its address: node serve.js FOLDER [PORT]
// The browser test and the page's benchmarks serve the page through Serve, in their own process.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8'};

// GET and HEAD alike (HEAD without the body); anything else, and anything outside the folder, is
// not found. ready(server, address) once it listens; failed(error) when it cannot.
function Serve(folder, port, ready, failed) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let wanted;
    try {
      wanted = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch (error) {
      response.writeHead(400).end();
      return;
    }
    const file = path.join(root, wanted.endsWith('/') ? wanted + 'index.html' : wanted);
    if (!file.startsWith(root + path.sep) || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                               'Content-Length': body.length});
      response.end(request.method === 'HEAD' ? undefined : body);
    });
  });
  server.on('error', (error) => {
    if (failed) {
      failed(error);
    } else {
      throw error;
    }
  });
  server.listen(port, '127.0.0.1', () => ready(server, `http://127.0.0.1:${server.address().port}/`));
  return server;
}

module.exports = {Serve};

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node serve.js FOLDER [PORT]  (FOLDER holds index.html: run make web first)');
    process.exit(2);
  }
  const number = port === undefined ? 8080 : Number(port);
  Serve(folder, number, (server, address) => {
    console.log(`Quib is served at ${address} (Ctrl+C stops it)`);
  }, (error) => {
    const reason = error.code === 'EADDRINUSE' ? `port ${number} of 127.0.0.1 is taken` :
      error.code === 'EACCES' ? `port ${number} may not be used` : error.message;
    console.error(`serve.js: ${reason}; choose another with WEB_PORT, as in make run-web WEB_PORT=${number + 1}`);
    process.exit(1);
  });
}
