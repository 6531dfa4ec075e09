'use strict';
// Exported tours in a real browser: a three-scene tour is exported by vantora-export
// for both viewers, served by "php -S" on the loopback address and opened in headless
// Chromium through puppeteer-core. The faces are flat colours with bands along three
// edges, so each check reads the colour straight ahead and compares it with what the
// editor shows in that direction.
//
//   node tours.test.js --tour-maker BIN --exporter BIN --modules NODE_MODULES
//                      [--chromium PATH] [--screenshots FOLDER]

const { test, before, after, describe } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { decodePng } = require('./pngpixels.js');

function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const tourMaker = option('tour-maker');
const exporter = option('exporter');
const modules = option('modules');
const chromium = option('chromium', '/usr/bin/chromium');
const screenshots = option('screenshots');
const puppeteer = require(path.resolve(modules, 'puppeteer-core'));

const width = 800, height = 600;
const tolerance = 40;
const seam = 1.9; // degrees beside a cube edge: inside the 1/16-face band next to it
const radians = (degrees) => degrees * Math.PI / 180;

let work, site, colours, server, browser, baseUrl;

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

async function startServer() {
  const port = await freePort();
  server = spawn('php', ['-S', '127.0.0.1:' + port, '-t', site], { stdio: 'ignore' });
  baseUrl = 'http://127.0.0.1:' + port;
  for (let i = 0; i < 100; i++) {
    if (await answers(baseUrl + '/marzipano/mtour.html')) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('php -S did not answer');
}

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'vantora-browser-'));
  const project = execFileSync(tourMaker, [path.join(work, 'tour')], { encoding: 'utf8' }).trim();
  colours = JSON.parse(fs.readFileSync(path.join(work, 'tour', 'colours.json'), 'utf8'));
  site = path.join(work, 'site');
  for (const viewer of ['marzipano', 'pannellum'])
    execFileSync(exporter, ['--' + viewer, project, path.join(site, viewer)], { stdio: ['ignore', 'ignore', 'pipe'] });
  await startServer();
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: false, // the flag below, as the Debian Chromium expects it
    userDataDir: path.join(work, 'profile'),
    args: ['--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', `--window-size=${width},${height}`],
    defaultViewport: { width, height },
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// A page with everything that went wrong on it recorded.
async function openPage(url) {
  const page = await browser.newPage();
  const record = { page, failures: [], errors: [], requests: [] };
  page.on('request', (request) => record.requests.push(request.url()));
  page.on('requestfailed', (request) => {
    // A tile request the viewer dropped because it moved on is no failure.
    const reason = request.failure() ? request.failure().errorText : '';
    if (reason !== 'net::ERR_ABORTED') record.failures.push(reason + ' ' + request.url());
  });
  page.on('response', (response) => {
    if (response.status() >= 400) record.failures.push(response.status() + ' ' + response.url());
  });
  page.on('pageerror', (error) => record.errors.push(String(error)));
  await page.goto(url, { waitUntil: 'load' });
  return record;
}

async function settle(page, extra = 0) {
  await page.waitForNetworkIdle({ idleTime: 300, timeout: 30000 });
  if (extra) await new Promise((r) => setTimeout(r, extra));
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.waitForNetworkIdle({ idleTime: 200, timeout: 30000 });
}

async function centreColour(page) {
  const shot = await page.screenshot({ clip: { x: width / 2 - 2, y: height / 2 - 2, width: 4, height: 4 } });
  const image = decodePng(shot);
  const sum = [0, 0, 0];
  for (let y = 0; y < image.height; y++)
    for (let x = 0; x < image.width; x++)
      image.pixel(x, y).forEach((v, i) => { sum[i] += v; });
  const n = image.width * image.height;
  return sum.map((v) => Math.round(v / n));
}

function colourMismatch(actual, expected, what) {
  const near = actual.every((v, i) => Math.abs(v - expected[i]) <= tolerance);
  return near ? '' : `${what}: saw rgb(${actual}), the editor shows rgb(${expected})`;
}

function assertColour(actual, expected, what) {
  const mismatch = colourMismatch(actual, expected, what);
  assert.ok(!mismatch, mismatch);
}

function assertClean(record) {
  assert.deepEqual(record.failures, [], 'failed requests');
  assert.deepEqual(record.errors, [], 'page errors');
}

// Directions and what the editor shows there, for scene index s. The bands tell which
// way round each face lies: up's bottom edge and down's top edge meet the front, and
// every face's left band lies on its left as seen from inside.
function directions(s) {
  const face = (i) => colours.scenes[s][i];
  return [
    ['front', 0, 0, face(0)], ['right', 90, 0, face(1)], ['back', 180, 0, face(2)], ['left', -90, 0, face(3)],
    ['up', 0, 80, face(4)], ['down', 0, -80, face(5)],
    ['up above front, up side', 0, 45 + seam, colours.bottomBand],
    ['up above front, front side', 0, 45 - seam, colours.topBand],
    ['down below front, front side', 0, -45 + seam, colours.bottomBand],
    ['down below front, down side', 0, -45 - seam, colours.topBand],
    ['right of front, front side', 45 - seam, 0, face(0)],
    ['right of front, right side', 45 + seam, 0, colours.leftBand],
    ['left of front, front side', -45 + seam, 0, colours.leftBand],
    ['left of front, left side', -45 - seam, 0, face(3)],
    ['back beside left, left side', -135 + seam, 0, colours.leftBand],
    ['back beside left, back side', -135 - seam, 0, face(2)],
    ['up above right', 90, 45 + seam, face(4)],
    ['up above back', 180, 45 + seam, colours.topBand],
    ['up above left', -90, 45 + seam, colours.leftBand],
    ['down below left', -90, -45 - seam, colours.leftBand],
    ['down below back', 180, -45 - seam, colours.bottomBand],
    ['down below right', 90, -45 - seam, face(5)],
  ];
}

function centreOf(box) {
  return [box.x + box.width / 2, box.y + box.height / 2];
}

function assertAtCentre(box, what) {
  const [x, y] = centreOf(box);
  assert.ok(Math.abs(x - width / 2) <= 4 && Math.abs(y - height / 2) <= 4,
            `${what} sits at (${x.toFixed(1)}, ${y.toFixed(1)}), not in the middle of the view`);
}

function topLevelRequests(record, scene, level) {
  const seen = new Set();
  for (const url of record.requests) {
    const match = url.match(new RegExp(`/${scene}/${level}/([frblud])/`));
    if (match) seen.add(match[1]);
  }
  return [...seen].sort().join('');
}

describe('Marzipano tour', () => {
  let record, page;
  // Marzipano's pitch grows downwards; the editor's latitude upwards.
  const look = (lon, lat, fov) => page.evaluate((yaw, pitch, fov) => {
    window.tour.current().view.setParameters({ yaw, pitch, fov });
  }, radians(lon), -radians(lat), fov);
  const switchTo = (id) => page.evaluate((id) => window.tour.switchScene(window.tour.scenes[id]), id);
  const currentId = () => page.evaluate(() => window.tour.current().data.id);

  before(async () => {
    record = await openPage(baseUrl + '/marzipano/mtour.html');
    page = record.page;
    await page.waitForFunction(() => window.tour && window.tour.current());
    await settle(page);
  });

  test('opens on the starting scene with title and scene list', async () => {
    assert.equal(await currentId(), 'LivingRoom');
    assert.equal(await page.title(), 'Browser Tour');
    const names = await page.$$eval('#sceneList .scene', (links) => links.map((a) => a.textContent));
    assert.deepEqual(names, ['Living Room', 'Big Hall', 'Tiny']);
    assertClean(record);
  });

  test('every direction shows the colours the editor shows', async () => {
    const wrong = [];
    for (const [what, yaw, pitch, expected] of directions(0)) {
      await look(yaw, pitch, 0.5);
      await settle(page);
      wrong.push(colourMismatch(await centreColour(page), expected, what));
    }
    assert.deepEqual(wrong.filter(Boolean), []);
    assertClean(record);
  });

  test('screenshot for the documentation', { skip: !screenshots }, async () => {
    await look(40, -5, 1.6);
    await settle(page);
    await page.screenshot({ path: path.join(screenshots, 'tour-marzipano.png') });
  });

  test('the info hotspot sits where it was placed and shows its text', async () => {
    await look(-60, 10, 1.0);
    await settle(page);
    const spot = await page.$('.info-hotspot img');
    assertAtCentre(await spot.boundingBox(), 'info hotspot');
    await spot.click();
    const panel = await page.$eval('.info-hotspot .panel', (p) => ({
      visible: getComputedStyle(p).display !== 'none', text: p.innerText, breaks: p.querySelectorAll('br').length,
    }));
    assert.ok(panel.visible, 'the info panel opens');
    assert.match(panel.text, /Fireplace\s+Warm\s*\nand bright/);
    assert.equal(panel.breaks, 1);
  });

  test('the link hotspot sits where it was placed, turned, and leads to the arrival view', async () => {
    await look(60, -10, 1.0);
    await settle(page);
    const icon = await page.$('.link-hotspot img');
    assertAtCentre(await icon.boundingBox(), 'link hotspot');
    const transform = await icon.evaluate((img) => img.style.transform);
    assert.match(transform, /^rotate\(1\.570\d*rad\)$/); // a quarter turn clockwise
    await icon.click();
    await page.waitForFunction(() => window.tour.current().data.id === 'BigHall');
    await settle(page, 1200);
    const view = await page.evaluate(() => {
      const v = window.tour.current().view;
      return { yaw: v.yaw(), pitch: v.pitch() };
    });
    assert.ok(Math.abs(view.yaw - radians(-90)) < 1e-6 && Math.abs(view.pitch + radians(20)) < 1e-6,
              `arrived at yaw ${view.yaw}, pitch ${view.pitch}`);
    assertColour(await centreColour(page), colours.scenes[1][3], 'arrival view (hall, left face)');
    assertClean(record);
  });

  test('the scene list switches scenes', async () => {
    await page.click('#sceneList .scene[data-id="LivingRoom"]');
    await page.waitForFunction(() => window.tour.current().data.id === 'LivingRoom');
    await page.click('#sceneList .scene[data-id="BigHall"]');
    await page.waitForFunction(() => window.tour.current().data.id === 'BigHall');
    await look(0, 0, 0.5);
    await settle(page, 1200);
    assertColour(await centreColour(page), colours.scenes[1][0], 'hall, front');
    assertClean(record);
  });

  for (const [scene, top] of [['BigHall', 4], ['Tiny', 1]]) {
    test(`${scene}: every level loads at full zoom without a missing tile`, async () => {
      await switchTo(scene);
      for (const [, yaw, pitch] of directions(0).slice(0, 6)) {
        await look(yaw, pitch, 0.01);
        await settle(page);
      }
      assert.equal(topLevelRequests(record, scene, top), 'bdflru', `level ${top} tiles of every face requested`);
      assertClean(record);
    });
  }

  after(() => page.close());
});

describe('Pannellum tour', () => {
  let record, page;
  const look = (yaw, pitch, hfov) => page.evaluate((yaw, pitch, hfov) => {
    window.viewer.setHfov(hfov, false);
    window.viewer.setPitch(pitch, false);
    window.viewer.setYaw(yaw, false);
  }, yaw, pitch, hfov);
  const waitForScene = (id) => page.waitForFunction((id) => window.viewer.getScene() === id && window.viewer.isLoaded(),
                                                    {}, id);

  before(async () => {
    record = await openPage(baseUrl + '/pannellum/ptour.html');
    page = record.page;
    await page.waitForFunction(() => window.viewer && window.viewer.isLoaded());
    // The first scene fades in.
    await settle(page, 2500);
  });

  test('opens on the starting scene with its title', async () => {
    assert.equal(await page.evaluate(() => window.viewer.getScene()), 'LivingRoom');
    assert.equal(await page.title(), 'Browser Tour');
    assertClean(record);
  });

  test('every direction shows the colours the editor shows', async () => {
    const wrong = [];
    for (const [what, yaw, pitch, expected] of directions(0)) {
      await look(yaw, pitch, 50);
      await settle(page);
      wrong.push(colourMismatch(await centreColour(page), expected, what));
    }
    assert.deepEqual(wrong.filter(Boolean), []);
    assertClean(record);
  });

  test('screenshot for the documentation', { skip: !screenshots }, async () => {
    await look(40, -5, 100);
    await settle(page);
    await page.screenshot({ path: path.join(screenshots, 'tour-pannellum.png') });
  });

  test('the info hotspot sits where it was placed and shows its text', async () => {
    await look(-60, 10, 60);
    await settle(page);
    const spot = await page.$('.pnlm-hotspot-base.pnlm-info');
    assertAtCentre(await spot.boundingBox(), 'info hotspot');
    await spot.hover();
    const tooltip = await spot.$eval('span', (s) => ({
      visible: getComputedStyle(s).visibility === 'visible', html: s.innerHTML,
    }));
    assert.ok(tooltip.visible, 'the tooltip shows on hover');
    assert.equal(tooltip.html, 'Fireplace - Warm<br>and bright');
  });

  test('the link hotspot sits where it was placed and leads to the arrival view', async () => {
    await look(60, -10, 60);
    await settle(page);
    const spot = await page.$('.pnlm-hotspot-base.pnlm-scene');
    assertAtCentre(await spot.boundingBox(), 'link hotspot');
    await spot.click();
    await waitForScene('BigHall');
    await settle(page, 2500);
    const view = await page.evaluate(() => ({ yaw: window.viewer.getYaw(), pitch: window.viewer.getPitch() }));
    assert.ok(Math.abs(view.yaw + 90) < 1e-6 && Math.abs(view.pitch - 20) < 1e-6,
              `arrived at yaw ${view.yaw}, pitch ${view.pitch}`);
    assertColour(await centreColour(page), colours.scenes[1][3], 'arrival view (hall, left face)');
    assertClean(record);
  });

  for (const [scene, top] of [['BigHall', 4], ['Tiny', 1]]) {
    test(`${scene}: every level loads at full zoom without a missing tile`, async () => {
      if (await page.evaluate(() => window.viewer.getScene()) !== scene) {
        await page.evaluate((id) => window.viewer.loadScene(id), scene);
        await waitForScene(scene);
        await settle(page, 2500);
      }
      for (const [, yaw, pitch] of directions(0).slice(0, 6)) {
        await look(yaw, pitch, 1);
        await settle(page);
      }
      assert.equal(topLevelRequests(record, scene, top), 'bdflru', `level ${top} tiles of every face requested`);
      assertColour(await centreColour(page), colours.scenes[scene === 'BigHall' ? 1 : 2][5], 'down face');
      assertClean(record);
    });
  }

  after(() => page.close());
});
