// Takes the manual's pictures of the exported tours and of a terminal session with
// vantora-export, in headless Chromium. Called by scripts/screenshots.sh:
//   node tours.js MARZIPANO_SITE PANNELLUM_SITE TERMINAL_TEXT OUTPUT_FOLDER
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [marzipanoSite, pannellumSite, terminalText, outputFolder] = process.argv.slice(2);
fs.mkdirSync(outputFolder, { recursive: true });

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

async function serve(folder) {
  const port = await freePort();
  const php = spawn('php', ['-S', `127.0.0.1:${port}`, '-t', folder], { stdio: 'ignore' });
  // The server is ready when it accepts a connection.
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (up) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  return { php, url: `http://127.0.0.1:${port}` };
}

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

async function shootTour(browser, folder, page, picture) {
  const server = await serve(folder);
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1200, height: 700 });
  try {
    await tab.goto(`${server.url}/${page}`, { waitUntil: 'networkidle0', timeout: 60000 });
    // Let the viewer fade in and the finer tile levels arrive.
    await new Promise((r) => setTimeout(r, 4000));
    await tab.screenshot({ path: path.join(outputFolder, picture) });
    console.error(`wrote ${picture}`);
  } finally {
    await tab.close();
    server.php.kill();
  }
}

async function shootTerminal(browser) {
  const text = fs.readFileSync(terminalText, 'utf8');
  const tab = await browser.newPage();
  await tab.setViewport({ width: 900, height: 200 });
  await tab.setContent(`<!DOCTYPE html><meta charset="utf-8">
    <body style="margin:0;background:#2b2b2b">
    <pre id="t" style="margin:0;padding:16px 20px;color:#e8e8e8;background:#2b2b2b;
      font:15px/1.45 'DejaVu Sans Mono',monospace;white-space:pre-wrap;width:860px">${escapeHtml(text)}</pre>`);
  const element = await tab.$('#t');
  await element.screenshot({ path: path.join(outputFolder, 'command-line.png') });
  console.error('wrote command-line.png');
  await tab.close();
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantora-shots-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', `--user-data-dir=${profile}`],
  });
  try {
    await shootTour(browser, marzipanoSite, 'mtour.html', 'marzipano-tour.png');
    await shootTour(browser, pannellumSite, 'ptour.html', 'pannellum-tour.png');
    await shootTerminal(browser);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
