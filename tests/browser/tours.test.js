'use strict';
// Exported tours in a real browser: a three-scene tour is exported by vantora-export
// for both viewers, served by "php -S" on the loopback address and opened in headless
// Chromium through puppeteer-core. The faces are flat colours with bands along three
// edges, so each check reads the colour straight ahead and compares it with what the
// editor shows in that direction. A second, hostile tour carries markup and script in
// every visible text and addresses of every kind; no script of its author may run.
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
const launchArgs = ['--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                    '--disable-background-networking', '--disable-component-update', '--disable-sync',
                    '--no-first-run', `--window-size=${width},${height}`];

function launch(profile, extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: false, // the flag below, as the Debian Chromium expects it
    userDataDir: path.join(work, profile),
    args: launchArgs.concat(extraArgs),
    defaultViewport: { width, height },
  });
}

// One second of a quiet tone, as a WAV file the music node plays.
function toneWav() {
  const rate = 8000, samples = rate;
  const wav = Buffer.alloc(44 + samples);
  wav.write('RIFF', 0); wav.writeUInt32LE(36 + samples, 4); wav.write('WAVEfmt ', 8);
  wav.writeUInt32LE(16, 16); wav.writeUInt16LE(1, 20); wav.writeUInt16LE(1, 22);
  wav.writeUInt32LE(rate, 24); wav.writeUInt32LE(rate, 28); wav.writeUInt16LE(1, 32); wav.writeUInt16LE(8, 34);
  wav.write('data', 36); wav.writeUInt32LE(samples, 40);
  for (let i = 0; i < samples; i++) wav[44 + i] = 128 + Math.round(20 * Math.sin(2 * Math.PI * 440 * i / rate));
  return wav;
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
  const hostile = execFileSync(tourMaker, [path.join(work, 'hostile'), '--hostile'], { encoding: 'utf8' }).trim();
  for (const viewer of ['marzipano', 'pannellum']) {
    const folder = path.join(site, 'hostile-' + viewer);
    execFileSync(exporter, ['--' + viewer, hostile, folder], { stdio: ['ignore', 'ignore', 'pipe'] });
    // What the media and music nodes name.
    fs.copyFileSync(path.join(folder, '$TITLE$', 'preview.jpg'), path.join(folder, 'picture.jpg'));
    fs.writeFileSync(path.join(folder, 'sound.wav'), toneWav());
  }
  await startServer();
  browser = await launch('profile');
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
    // A typed <br/> stays text; only the line end is a break.
    assert.match(panel.text, /Fireplace\s+Warm\s*\nand <br\/> & bright/);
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
    assert.equal(tooltip.html, 'Fireplace - Warm<br>and &lt;br/&gt; &amp; bright');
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

// The hostile tour: every text as browsertour --hostile writes it.
const hostileText = (what) => `${what} <b>bold</b> "q" 'a' & co </script><script>window.pwned='${what} script'</script>`
  + `<img src=x onerror="window.pwned='${what} img'">`;
const hostileTitle = hostileText('title') + ' $TITLE$ $MPSCENESLIST$';
const hostileAuthor = hostileText('author') + " $& $' $$";
const hostileScenes = ['Hall "one" <b>1</b> & <i>x</i>', '$TITLE$', '__proto__'];
const infoAddress = "javascript:window.pwned='info address'";

// Links and sources the page holds: none may run script or carry a data address.
async function unsafeAddresses(page) {
  return page.evaluate(() => {
    const found = [];
    document.querySelectorAll('a[href], img[src], video[src], audio[src], iframe[src], source[src]').forEach((e) => {
      const address = e.href || e.src;
      if (!/^(https?|mailto):/.test(address)) found.push(e.tagName + ' ' + address);
    });
    return found;
  });
}

// Text on screen that shows an HTML entity instead of the character it stands for.
async function entityLeaks(page) {
  return page.evaluate(() => (document.body.innerText.match(/&(lt|gt|amp|quot|apos|#\d+|#x[0-9a-f]+);/gi) || []));
}

async function assertNoScriptRan(page) {
  assert.equal(await page.evaluate(() => window.pwned), undefined, 'the author\'s script ran');
}

async function musicState(page) {
  return page.evaluate(() => {
    const audio = document.querySelector('audio.tour-music');
    return audio ? { paused: audio.paused, time: audio.currentTime, src: audio.src } : null;
  });
}

// Per viewer: how to reach the current scene's markers and turn the view to them.
const hostileViewers = {
  marzipano: {
    page: 'mtour.html',
    ready: () => window.tour && window.tour.current(),
    scene: () => window.tour.current().data.id,
    view: () => {
      const v = window.tour.current().view;
      return { yaw: v.yaw() * 180 / Math.PI, pitch: -v.pitch() * 180 / Math.PI };
    },
    // [selector-free handle index, what] for every marker of the current scene.
    markers: () => window.tour.current().scene.hotspotContainer().listHotspots().map((h) => {
      const e = h.domElement();
      return { kind: e.className, tip: (e.querySelector('.tooltip, .panel') || e).textContent,
               yaw: h.position().yaw * 180 / Math.PI, pitch: -h.position().pitch * 180 / Math.PI };
    }),
    markerElement: (i) => window.tour.current().scene.hotspotContainer().listHotspots()[i].domElement(),
    look: (yaw, pitch) => window.tour.current().view.setParameters(
      { yaw: yaw * Math.PI / 180, pitch: -pitch * Math.PI / 180, fov: 1.2 }),
    back: () => window.tour.switchScene(window.tour.scenes[window.APP_DATA.initialscene]),
  },
  pannellum: {
    page: 'ptour.html',
    ready: () => window.viewer && window.viewer.isLoaded(),
    scene: () => window.viewer.getScene(),
    view: () => ({ yaw: window.viewer.getYaw(), pitch: window.viewer.getPitch() }),
    markers: () => window.viewer.getConfig().hotSpots.map((h) => ({
      kind: h.div.className, tip: (h.div.querySelector('span') || h.div).textContent, yaw: h.yaw, pitch: h.pitch,
    })),
    markerElement: (i) => window.viewer.getConfig().hotSpots[i].div,
    look: (yaw, pitch) => {
      window.viewer.setHfov(100, false);
      window.viewer.setPitch(pitch, false);
      window.viewer.setYaw(yaw, false);
    },
    back: () => window.viewer.loadScene(window.tourdata.default.firstScene),
  },
};

for (const [viewer, kit] of Object.entries(hostileViewers)) {
  describe(`${viewer}: a tour with markup and script in every text`, () => {
    let record, page;
    const markers = () => page.evaluate(kit.markers);
    const ready = async (scene) => {
      await page.waitForFunction(`(${kit.ready})() && (${kit.scene})() === ${JSON.stringify(scene)}`);
      await settle(page, viewer === 'pannellum' ? 1500 : 1200);
    };
    // Turns to marker i, moves the mouse over it and, when asked, clicks it.
    const visit = async (i, click) => {
      const all = await markers();
      await page.evaluate(kit.look, all[i].yaw, all[i].pitch);
      await settle(page);
      const element = await page.evaluateHandle(kit.markerElement, i);
      await element.hover();
      if (click) await element.click();
      return element;
    };

    before(async () => {
      record = await openPage(`${baseUrl}/hostile-${viewer}/${kit.page}`);
      page = record.page;
      await ready(hostileScenes[0].replace(/[ \t\\/:]/g, ''));
    });

    test('runs none of it and shows it literally, opening at the first view', async () => {
      await assertNoScriptRan(page);
      assert.equal(await page.title(), hostileTitle);
      if (viewer === 'marzipano') {
        assert.equal(await page.$eval('#tourTitle', (e) => e.textContent), hostileTitle);
        assert.deepEqual(await page.$$eval('#sceneList .scene', (l) => l.map((a) => a.textContent)), hostileScenes);
        assert.equal(await page.$eval('#sceneName', (e) => e.textContent), hostileScenes[0]);
      } else {
        assert.equal(await page.$eval('.pnlm-title-box', (e) => e.textContent), hostileScenes[0]);
        assert.equal(await page.$eval('.pnlm-author-box', (e) => e.textContent), 'by ' + hostileAuthor);
        assert.equal(await page.$$eval('.pnlm-title-box b, .pnlm-author-box b, .pnlm-author-box img', (l) => l.length), 0);
      }
      assert.deepEqual(await entityLeaks(page), []);
      const view = await page.evaluate(kit.view);
      assert.ok(Math.abs(view.yaw - 45) < 1e-6 && Math.abs(view.pitch - 20) < 1e-6,
                `opened at yaw ${view.yaw}, pitch ${view.pitch}, not at the first view 45, 20`);
      assertClean(record);
    });

    test('shows every node but the start marker, an untitled link by its destination\'s name', async () => {
      const all = await markers();
      assert.equal(all.length, 8, JSON.stringify(all));
      const tips = all.map((m) => m.tip);
      assert.ok(tips.includes('$TITLE$'), `the untitled link is named after its destination: ${JSON.stringify(tips)}`);
      // The info point keeps its script address as text, not as a link.
      assert.ok(tips.some((t) => t.includes(hostileText('info')) && t.includes(infoAddress)), JSON.stringify(tips));
      assert.ok(tips.some((t) => t.includes(hostileText('music'))), JSON.stringify(tips));
      assert.ok(tips.some((t) => t.includes(hostileText('media'))), JSON.stringify(tips));
      assert.deepEqual(await unsafeAddresses(page), []);
    });

    test('hovering and clicking every marker runs none of the author\'s script', async () => {
      const all = await markers();
      for (let i = 0; i < all.length; i++) {
        // Links leave the scene; they are followed in the next test.
        if (/link-hotspot|pnlm-scene/.test(all[i].kind)) {
          await visit(i, false);
          continue;
        }
        await visit(i, true);
        await page.keyboard.press('Escape'); // closes a picture opened over the tour
        await page.evaluate(() => document.querySelectorAll('.info-hotspot.open')
          .forEach((e) => e.classList.remove('open')));
        const music = await musicState(page);
        if (music && !music.paused) await visit(i, true); // and stops the sound again
      }
      await assertNoScriptRan(page);
      assert.deepEqual(await unsafeAddresses(page), []);
      assert.deepEqual(await entityLeaks(page), []);
    });

    test('a click on the music node plays its sound, a second click pauses it', async () => {
      const i = (await markers()).findIndex((m) => m.tip.includes(hostileText('music')));
      await visit(i, true);
      await page.waitForFunction(() => {
        const audio = document.querySelector('audio.tour-music[src$="/sound.wav"]');
        return audio && !audio.paused && audio.currentTime > 0;
      }, { timeout: 10000 });
      await visit(i, true);
      assert.equal((await musicState(page)).paused, true);
      assertClean(record);
    });

    test('a click on the media node shows its picture over the tour', async () => {
      const i = (await markers()).findIndex((m) => m.tip.includes(hostileText('media')));
      await visit(i, true);
      await page.waitForFunction(() => {
        const img = document.querySelector('#mediaOverlay:not(.hidden) .content img');
        return img && img.complete && img.naturalWidth > 0 && /\/picture\.jpg$/.test(img.src);
      }, { timeout: 10000 });
      await page.keyboard.press('Escape');
      assert.equal(await page.$eval('#mediaOverlay', (e) => getComputedStyle(e).display), 'none');
      assertClean(record);
    });

    test('links lead to the scenes named $TITLE$ and __proto__; one without destination goes nowhere', async () => {
      const start = await page.evaluate(kit.scene);
      for (const [tip, scene] of [['$TITLE$', '$TITLE$'], [hostileText('link'), '__proto__'], ['', start]]) {
        const i = (await markers()).findIndex((m) => /link-hotspot|pnlm-scene/.test(m.kind) && m.tip === tip);
        assert.ok(i >= 0, `a link titled ${JSON.stringify(tip)}`);
        const element = await visit(i, false);
        await element.evaluate((e) => e.click());
        await new Promise((r) => setTimeout(r, 300));
        await ready(scene);
        if (scene !== start) {
          await page.evaluate(kit.back);
          await ready(start);
        }
      }
      await assertNoScriptRan(page);
      assertClean(record);
    });

    after(() => page.close());
  });
}

describe('Pannellum tour without WebGL', () => {
  let plainBrowser, record;
  before(async () => {
    plainBrowser = await launch('profile-no-webgl', ['--disable-webgl', '--disable-3d-apis']);
    const page = await plainBrowser.newPage();
    record = { page, failures: [], errors: [] };
    page.on('requestfailed', (r) => record.failures.push((r.failure() ? r.failure().errorText : '') + ' ' + r.url()));
    page.on('response', (r) => { if (r.status() >= 400) record.failures.push(r.status() + ' ' + r.url()); });
    page.on('pageerror', (e) => record.errors.push(String(e)));
    await page.goto(baseUrl + '/pannellum/ptour.html', { waitUntil: 'load' });
  });

  test('shows the panorama from its fallback faces', async () => {
    const page = record.page;
    assert.equal(await page.evaluate(() => !!document.createElement('canvas').getContext('webgl')), false);
    await page.waitForSelector('.pnlm-world .pnlm-face', { timeout: 20000 });
    await page.waitForFunction(() => document.querySelectorAll('.pnlm-world .pnlm-face').length === 6);
    await settle(page, 2500);
    assertColour(await centreColour(page), colours.scenes[0][0], 'front face without WebGL');
    assertClean(record);
  });

  after(async () => { if (plainBrowser) await plainBrowser.close(); });
});

describe('A tour opened straight from the disk', () => {
  for (const pageName of ['marzipano/mtour.html', 'pannellum/ptour.html']) {
    test(`${pageName} says to open it through a web server`, async () => {
      const page = await browser.newPage();
      await page.goto('file://' + path.join(site, pageName), { waitUntil: 'load' });
      const notice = await page.$eval('#fileNotice', (e) => ({ shown: getComputedStyle(e).display !== 'none',
                                                              text: e.innerText }));
      assert.ok(notice.shown, 'the notice is shown');
      assert.match(notice.text, /web server/);
      await page.close();
    });
  }
});
