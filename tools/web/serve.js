// Serves a folder of static files on 127.0.0.1 and prints its address: node serve.js FOLDER [PORT]
// The browser test and the page's benchmarks serve the page through Serve, in their own process.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const zlib = require('zlib');

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8'};

// Text and code are sent gzipped to a client that takes it; pictures are compressed already.
const compressible = new Set(['.html', '.js', '.wasm', '.webmanifest', '.txt']);

// Each file as sent: its bytes, gzipped where that is worth it, and its validators, kept while
// the file is unchanged (a new build rewrites it, and is read anew).
const sent = new Map();
function Prepare(file, stat, body) {
  const tag = `"${crypto.createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`;
  const gzipped = compressible.has(path.extname(file)) ? zlib.gzipSync(body, {level: 9}) : null;
  const prepared = {mtimeMs: stat.mtimeMs, size: stat.size, body, tag, gzipped,
                    modified: new Date(Math.floor(stat.mtimeMs / 1000) * 1000).toUTCString()};
  sent.set(file, prepared);
  return prepared;
}

// Whether an Accept-Encoding takes gzip: named, or as *, with a weight above 0.
function TakesGzip(accepted) {
  return (accepted || '').split(',').some((part) => {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const weight = parameters.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    return (name.trim() === 'gzip' || name.trim() === '*') && (weight === undefined || Number(weight[1]) > 0);
  });
}

// Whether the client's copy, named by its validators, is this one: If-None-Match decides where
// it is given, else If-Modified-Since.
function Fresh(request, prepared) {
  const match = request.headers['if-none-match'];
  if (match !== undefined) {
    return match.trim() === '*' || match.split(',').some((tag) => tag.trim().replace(/^W\//, '').replace(/-gzip"$/, '"') === prepared.tag);
  }
  const since = Date.parse(request.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Date.parse(prepared.modified) <= since;
}

// GET and HEAD alike (HEAD without the body); anything else, and anything outside the folder, is
// not found. Every answer carries an ETag and Last-Modified, and a request whose copy is current
// gets a 304. ready(server, address) once it listens; failed(error) when it cannot.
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
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404).end();
        return;
      }
      const known = sent.get(file);
      const Answer = (prepared) => {
        const gzip = prepared.gzipped !== null && prepared.gzipped.length < prepared.body.length &&
                     TakesGzip(request.headers['accept-encoding']);
        const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'ETag': gzip ? prepared.tag.replace(/"$/, '-gzip"') : prepared.tag,
                         'Last-Modified': prepared.modified, 'Cache-Control': 'no-cache'};
        if (prepared.gzipped !== null) headers['Vary'] = 'Accept-Encoding';
        if (Fresh(request, prepared)) {
          response.writeHead(304, headers).end();
          return;
        }
        const body = gzip ? prepared.gzipped : prepared.body;
        if (gzip) headers['Content-Encoding'] = 'gzip';
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers);
        response.end(request.method === 'HEAD' ? undefined : body);
      };
      if (known && known.mtimeMs === stat.mtimeMs && known.size === stat.size) {
        Answer(known);
        return;
      }
      fs.readFile(file, (error, body) => {
        if (error) {
          response.writeHead(404).end();
          return;
        }
        Answer(Prepare(file, stat, body));
      });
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
