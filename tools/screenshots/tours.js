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
    await loadStill(tab, `${server.url}/${page}`);
    // Let the viewer fade in and the finer tile levels arrive.
    await new Promise((r) => setTimeout(r, 4000));
    await tab.screenshot({ path: path.join(outputFolder, picture) });
    console.error(`wrote ${picture}`);
  } finally {
    await tab.close();
    server.php.kill();
  }
}

// The demo tour turns by itself when idle; the pictures hold its view still, so that
// they show the same view on every run.
async function holdStill(tab) {
  await tab.waitForFunction(() => (window.tour && window.tour.current && window.tour.current())
                                  || (window.viewer && window.viewer.isLoaded()), { timeout: 60000 });
  await tab.evaluate(() => {
    if (window.tour.viewer) { // Marzipano
      window.tour.viewer.setIdleMovement(Infinity, null);
      window.tour.viewer.stopMovement();
    } else { // Pannellum
      window.tour.turning(false);
      window.viewer.stopMovement();
    }
  });
}

// Opens a tour and holds it still before its idle delay can pass, then waits for its
// tiles. The viewers ask for tiles as they draw, which a software renderer does slowly,
// so a short pause in the requests is not yet the end of them.
async function loadStill(tab, url) {
  await tab.goto(url, { waitUntil: 'domcontentloaded', timeout: 60000 });
  await holdStill(tab);
  await tab.waitForNetworkIdle({ idleTime: 2000, timeout: 60000 });
  // Pannellum asks for the tiles a still view lacks only when it draws again.
  await tab.evaluate(() => {
    if (window.tour.viewer) return;
    const yaw = window.viewer.getYaw();
    window.viewer.setYaw(yaw + 0.01, false);
    window.viewer.setYaw(yaw, false);
  });
  await tab.waitForNetworkIdle({ idleTime: 1000, timeout: 60000 });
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

// ---- What visitors can do in a published tour: the gallery, Share, following the
// device and the phone layout ----

const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) '
  + 'Chrome/130.0.0.0 Mobile Safari/537.36';

function wait(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// The box of the elements matched, grown by `margin` and kept within the page.
async function clipAround(tab, selectors, margin) {
  return tab.evaluate((list, pad) => {
    let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
    list.forEach((selector) => document.querySelectorAll(selector).forEach((e) => {
      const box = e.getBoundingClientRect();
      if (!box.width || !box.height) return;
      left = Math.min(left, box.left); top = Math.min(top, box.top);
      right = Math.max(right, box.right); bottom = Math.max(bottom, box.bottom);
    }));
    left = Math.max(0, Math.floor(left - pad.left));
    top = Math.max(0, Math.floor(top - pad.top));
    right = Math.min(window.innerWidth, Math.ceil(right + pad.right));
    bottom = Math.min(window.innerHeight, Math.ceil(bottom + pad.bottom));
    return { x: left, y: top, width: right - left, height: bottom - top };
  }, selectors, margin);
}

async function openTour(browser, server, page, viewport, prepare) {
  const tab = await browser.newPage();
  if (prepare) await prepare(tab);
  await tab.setViewport(viewport);
  await loadStill(tab, `${server.url}/${page}`);
  await wait(2500);
  return tab;
}

// The gallery open over the Marzipano tour, on the scene the tour starts in.
async function shootGallery(browser, server) {
  const tab = await openTour(browser, server, 'mtour.html', { width: 960, height: 540 });
  try {
    await tab.click('#galleryButton');
    await tab.waitForFunction(() => Array.from(document.querySelectorAll('#gallery img'))
      .every((img) => img.complete && img.naturalWidth > 0), { timeout: 20000 });
    // The pointer away from the button and the strip, so that nothing shows as hovered.
    await tab.mouse.move(480, 200);
    await wait(500);
    await tab.screenshot({ path: path.join(outputFolder, 'tour-gallery.png') });
    console.error('wrote tour-gallery.png');
  } finally {
    await tab.close();
  }
}

// The Share button of the Pannellum tour in a browser that refuses the clipboard: the
// link is shown in a field, selected, to be copied by hand.
async function shootShare(browser, server) {
  const tab = await openTour(browser, server, 'ptour.html', { width: 960, height: 540 }, async () => {
    // Granting nothing refuses the clipboard to the page.
    await browser.defaultBrowserContext().overridePermissions(server.url, []);
  });
  try {
    await tab.click('#shareButton');
    await tab.waitForSelector('#sharePanel:not(.hidden) input:not(.hidden)', { timeout: 10000 });
    await tab.mouse.move(480, 400);
    await wait(400);
    const clip = await clipAround(tab, ['#sharePanel', '#vtControls'], { left: 16, top: 12, right: 8, bottom: 16 });
    await tab.screenshot({ path: path.join(outputFolder, 'tour-share.png'), clip });
    console.error('wrote tour-share.png');
  } finally {
    await tab.close();
    await browser.defaultBrowserContext().clearPermissionOverrides();
  }
}

// The Marzipano tour on a phone (390 x 844 CSS pixels, touch) held upright: an info
// point tapped open near the edge of the screen, whose text is moved onto it; then the
// top of the screen with the button that follows the device, switched on.
async function shootPhone(browser, server) {
  const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  let cdp;
  const tab = await openTour(browser, server, 'mtour.html', phone, async (t) => {
    await t.setUserAgent(phoneAgent);
    cdp = await t.createCDPSession();
    // Held upright, facing the direction the compass counts from.
    await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 90, gamma: 0 });
  });
  try {
    await tab.waitForSelector('#gyroButton:not(.hidden)', { timeout: 20000 });
    // The info point a little right of the middle, where its text would run off the screen.
    await tab.evaluate(() => {
      const entry = window.tour.current();
      const spot = (entry.data.infoHotspots || [])[0];
      entry.view.setParameters({ yaw: spot.yaw - 0.2, pitch: spot.pitch + 0.15, fov: entry.view.fov() });
    });
    await wait(1500);
    const icon = await tab.$('.info-hotspot img');
    const box = await icon.boundingBox();
    await tab.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await tab.waitForSelector('.info-hotspot.open .panel', { visible: true, timeout: 5000 });
    await holdStill(tab);
    await wait(800);
    await tab.screenshot({ path: path.join(outputFolder, 'tour-phone.png') });
    console.error('wrote tour-phone.png');

    await tab.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await tab.setViewport(Object.assign({}, phone, { deviceScaleFactor: 2 }));
    await tab.tap('#gyroButton');
    await tab.waitForFunction(() => document.getElementById('gyroButton').getAttribute('aria-pressed') === 'true');
    await wait(1500);
    // Below the title bar, whose text the cut would split.
    const clip = await clipAround(tab, ['#vtControls'], { left: 72, top: 0, right: 0, bottom: 12 });
    await tab.screenshot({ path: path.join(outputFolder, 'tour-gyroscope.png'), clip });
    console.error('wrote tour-gyroscope.png');
  } finally {
    if (cdp) await cdp.send('DeviceOrientation.clearDeviceOrientationOverride').catch(() => {});
    await tab.close();
  }
}

// The Marzipano tour in the hall with the floor plan in its corner: the hall's dot is
// current and its cone points along the view, towards the garden's dot.
async function shootFloorPlan(browser, server) {
  const tab = await openTour(browser, server, 'mtour.html', { width: 1200, height: 700 });
  try {
    await tab.waitForSelector('#floorPlan:not(.hidden) .vt-plan-pin.current', { timeout: 20000 });
    await tab.waitForFunction(() => {
      const img = document.querySelector('#floorPlan .vt-plan-map img');
      return img && img.complete && img.naturalWidth > 0;
    }, { timeout: 20000 });
    await tab.evaluate(() => {
      const view = window.tour.current().view;
      view.setParameters({ yaw: 20 * Math.PI / 180, pitch: 0, fov: view.fov() });
    });
    await tab.mouse.move(900, 200);
    await tab.waitForNetworkIdle({ idleTime: 1000, timeout: 60000 });
    await wait(1500);
    await tab.screenshot({ path: path.join(outputFolder, 'floor-plan-tour.png') });
    console.error('wrote floor-plan-tour.png');
  } finally {
    await tab.close();
  }
}

async function shootVisitorFeatures(browser) {
  const marzipano = await serve(marzipanoSite);
  const pannellum = await serve(pannellumSite);
  try {
    await shootGallery(browser, marzipano);
    await shootShare(browser, pannellum);
    await shootPhone(browser, marzipano);
    await shootFloorPlan(browser, marzipano);
  } finally {
    marzipano.php.kill();
    pannellum.php.kill();
  }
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
    await shootVisitorFeatures(browser);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
