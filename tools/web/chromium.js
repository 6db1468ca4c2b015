// Chromium and the built page served to it, as the browser test and the page's benchmarks start them.
'use strict';
const childProcess = require('child_process');
const {chromium} = require('playwright-core');
const {Serve} = require('./serve.js');

// No GPU, and none of the browser's own network or background work.
const Flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'];

// Chromium from QUIB_CHROMIUM, a path or a name on PATH, "chromium" unless told; root runs it without the sandbox.
function Options() {
  const executablePath = process.env.QUIB_CHROMIUM || 'chromium';
  const resolved = executablePath.includes('/') ? executablePath :
    childProcess.execFileSync('sh', ['-c', `command -v ${executablePath}`]).toString().trim();
  const args = [...Flags];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return {executablePath: resolved, args};
}

function Launch() {
  return chromium.launch(Options());
}

// A browser with a profile of its own in the folder, as a person's is: the one context whose
// pages the browser may install, and whose service workers outlive a page.
function LaunchProfile(folder, contextOptions = {}) {
  return chromium.launchPersistentContext(folder, {...Options(), ...contextOptions});
}

// The folder served on a free port of 127.0.0.1, once it listens: {server, address}.
function ServeFolder(folder) {
  return new Promise((resolve) => Serve(folder, 0, (server, address) => resolve({server, address})));
}

module.exports = {Launch, LaunchProfile, ServeFolder};
