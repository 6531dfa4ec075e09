'use strict';
// What the browser tests share: their command-line options, the flags Debian's
// Chromium runs headless with, and an exported site served by "php -S" on the
// loopback address at a free port.
const { spawn } = require('node:child_process');
const http = require('node:http');
const net = require('node:net');

function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

function chromiumArgs(width, height) {
  return ['--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
          '--disable-background-networking', '--disable-component-update', '--disable-sync',
          '--no-first-run', `--window-size=${width},${height}`];
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const port = probe.address().port;
      probe.close(() => resolve(port));
    });
  });
}

function answers(url) {
  return new Promise((resolve) => {
    const request = http.get(url, (response) => { response.resume(); resolve(true); });
    request.on('error', () => resolve(false));
    request.setTimeout(1000, () => { request.destroy(); resolve(false); });
  });
}

// Serves `folder` and resolves once `probePath` answers: { url, process }.
async function serveFolder(folder, probePath) {
  const port = await freePort();
  const server = spawn('php', ['-S', '127.0.0.1:' + port, '-t', folder], { stdio: 'ignore' });
  const url = 'http://127.0.0.1:' + port;
  for (let i = 0; i < 100; i++) {
    if (await answers(url + probePath)) return { url, process: server };
    await new Promise((r) => setTimeout(r, 100));
  }
  server.kill();
  throw new Error('php -S did not answer');
}

module.exports = { option, chromiumArgs, serveFolder };
