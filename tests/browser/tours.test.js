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
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const { decodePng } = require('./pngpixels.js');
const { option, chromiumArgs, serveFolder } = require('./localsite.js');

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

let work, site, colours, server, browser, baseUrl, secureServer, secureUrl;
const launchArgs = chromiumArgs(width, height);

function launch(profile, extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: false, // the flag below, as the Debian Chromium expects it
    userDataDir: path.join(work, profile),
    // The phone checks use the tour over HTTPS with a certificate made for the test.
    acceptInsecureCerts: true,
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

async function startServer() {
  const served = await serveFolder(site, '/marzipano/mtour.html');
  server = served.process;
  baseUrl = served.url;
}

// The same site over HTTPS, as tours are published: a phone's browser reports the
// device's orientation only to secure pages, and Pannellum offers to follow it only
// there. The certificate is made for this run.
const contentTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.jpg': 'image/jpeg',
                       '.png': 'image/png', '.wav': 'audio/wav', '.txt': 'text/plain' };
async function startSecureServer() {
  const key = path.join(work, 'key.pem'), cert = path.join(work, 'cert.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert, '-days', '1',
                           '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'], { stdio: 'ignore' });
  secureServer = https.createServer({ key: fs.readFileSync(key), cert: fs.readFileSync(cert) }, (request, response) => {
    let file;
    try {
      file = path.join(site, decodeURIComponent(new URL(request.url, 'https://x').pathname));
    } catch (e) {
      file = '';
    }
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => secureServer.listen(0, '127.0.0.1', resolve));
  secureUrl = 'https://127.0.0.1:' + secureServer.address().port;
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
  await startSecureServer();
  browser = await launch('profile');
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (secureServer) secureServer.close();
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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The signed difference b - a of two yaws in degrees, the short way round.
const turned = (a, b) => ((b - a) % 360 + 540) % 360 - 180;

// The tour of browsertour turns its idle view 30 degrees a second to the right
// after 1.5 s and fades between scenes over 1.5 s.
const rotation = { speed: 30, delay: 1500 };
const fadeTime = 1500;

// `read` gives { yaw (degrees), t (page milliseconds) }. The view turns by about
// speed x time while idle, stands still from a drag until the delay has passed, and
// then turns again.
async function checkIdleRotation(page, read) {
  const { speed, delay } = rotation;
  let a = await read();
  for (let i = 0; i < 100; i++) {
    await sleep(150);
    const b = await read();
    if (Math.abs(turned(a.yaw, b.yaw)) > 0.5) break;
    a = b;
  }
  // Pannellum speeds up over the first frames.
  await sleep(2000);
  a = await read();
  await sleep(1500);
  const b = await read();
  const rate = turned(a.yaw, b.yaw) / ((b.t - a.t) / 1000);
  assert.ok(Math.abs(rate - speed) <= speed * 0.25, `the idle view turned ${rate.toFixed(1)} degrees/s, not ${speed}`);

  await page.mouse.move(width / 2, height / 2);
  await page.mouse.down();
  await page.mouse.move(width / 2 + 40, height / 2, { steps: 4 });
  await page.mouse.up();
  const released = await read();
  // The drag's own momentum dies down first.
  let c = released;
  for (let previous = null; !previous || Math.abs(turned(previous.yaw, c.yaw)) > 0.05;) {
    previous = c;
    await sleep(100);
    c = await read();
    if (c.t - released.t > delay * 0.6) break;
  }
  await sleep(Math.max(0, released.t + delay * 0.85 - c.t));
  const d = await read();
  // The drag turned the view the other way; what is left of its momentum may still
  // do so, but nothing turns it on the rotation's way.
  assert.ok(turned(c.yaw, d.yaw) < 0.5, `still turning after a drag: ${c.yaw} then ${d.yaw}`);
  let e = d;
  for (let previous = d; e.t - released.t < delay + 5000;) {
    await sleep(100);
    e = await read();
    if (turned(previous.yaw, e.yaw) > 0.5) break;
    previous = e;
  }
  const waited = e.t - released.t;
  assert.ok(waited >= delay * 0.8 && waited <= delay + 3000,
            `turned again ${Math.round(waited)} ms after the drag, not after the delay of ${delay} ms`);
}

// Colour straight ahead while `change` switches scenes: samples of [ms since the
// switch, colour] for `duration` ms.
async function sampleSwitch(page, change, duration) {
  const samples = [];
  const start = Date.now();
  await change();
  while (Date.now() - start < duration) {
    const before = Date.now();
    const colour = await centreColour(page);
    samples.push([(before + Date.now()) / 2 - start, colour]);
  }
  return samples;
}

const near = (a, b, within = tolerance) => a.every((v, i) => Math.abs(v - b[i]) <= within);
// Where colour c lies between a (0) and b (1), and how far it is off that line.
function blend(c, a, b) {
  const ab = b.map((v, i) => v - a[i]);
  const ac = c.map((v, i) => v - a[i]);
  const length = ab.reduce((sum, v) => sum + v * v, 0);
  const t = ab.reduce((sum, v, i) => sum + v * ac[i], 0) / length;
  const off = Math.sqrt(ac.reduce((sum, v, i) => sum + (v - t * ab[i]) ** 2, 0));
  return { t, off };
}

// A fade over `fade` ms: a frame about midway shows both scenes blended, and the new
// scene shows alone only once most of the fade has passed. `loading` is the time the
// viewer may take to open the new scene before it fades.
function checkFade(samples, from, to, fade, loading) {
  const describe = samples.map(([t, c]) => `${Math.round(t)}ms rgb(${c})`).join(', ');
  const blended = samples.filter(([, c]) => {
    const { t, off } = blend(c, from, to);
    return t > 0.15 && t < 0.85 && off < tolerance;
  });
  assert.ok(blended.length > 0, `no frame shows both scenes blended: ${describe}`);
  const arrived = samples.find(([, c]) => near(c, to, 12));
  assert.ok(arrived, `the new scene never showed: ${describe}`);
  assert.ok(arrived[0] >= fade * 0.6, `the new scene showed alone after ${Math.round(arrived[0])} ms: ${describe}`);
  assert.ok(arrived[0] <= fade + loading + 800, `the new scene showed only after ${Math.round(arrived[0])} ms: ${describe}`);
}

// The view and scene an address opens, per viewer: `open(url)` gives the page, `view`
// reads { scene, yaw, pitch, fov } in degrees.
async function checkAddresses(pageUrl, kit) {
  const { view, ready } = kit;
  // The idle view may have started turning right by the time the view is read.
  const opened = async (fragment) => {
    const record = await openPage(pageUrl + fragment);
    await record.page.waitForFunction(ready);
    const seen = await record.page.evaluate(view);
    const t = await record.page.evaluate(() => performance.now());
    seen.turnedBy = (yaw) => {
      const by = turned(yaw, seen.yaw);
      return by > -0.5 && by < rotation.speed * Math.max(0, t - rotation.delay) / 1000 + 0.5;
    };
    return { record, seen };
  };
  // A shared view opens where it was.
  let { record, seen } = await opened('#scene=BigHall&yaw=30&pitch=10&fov=60');
  assert.equal(seen.scene, 'BigHall');
  assert.ok(seen.turnedBy(30) && Math.abs(seen.pitch - 10) < 0.5 && Math.abs(seen.fov - 60) < 0.5,
            `opened at ${JSON.stringify(seen)}`);
  // The address follows the view, replacing its history entry.
  const page = record.page;
  const entries = await page.evaluate(() => history.length);
  await page.evaluate(kit.still);
  await page.evaluate(kit.look, -45, -20);
  await page.waitForFunction(() => /[#&]yaw=-45(&|$)/.test(location.hash) && /[#&]pitch=-20(&|$)/.test(location.hash),
                             { timeout: 5000 });
  assert.match(await page.evaluate(() => location.hash), /^#scene=BigHall&yaw=-45&pitch=-20&fov=[\d.]+$/);
  assert.equal(await page.evaluate(() => history.length), entries);
  assertClean(record);
  await page.close();

  // Values out of range are clamped; an unknown scene, or one that is markup, opens
  // the tour as usual; nothing in the address runs.
  ({ record, seen } = await opened('#scene=BigHall&yaw=7230&pitch=500&fov=abc'));
  assert.equal(seen.scene, 'BigHall');
  assert.ok(seen.turnedBy(30) && seen.pitch > 30, `opened at ${JSON.stringify(seen)}`);
  await record.page.close();
  for (const fragment of ['#scene=Nowhere&yaw=50&pitch=5',
                          '#scene=%3Cimg%20src%3Dx%20onerror%3D%22window.pwned%3D1%22%3E&yaw=1e999&pitch=NaN',
                          '#scene=__proto__&yaw=10', '#yaw=<b>&scene']) {
    ({ record, seen } = await opened(fragment));
    assert.equal(seen.scene, 'LivingRoom', fragment);
    assert.ok(seen.turnedBy(0) && Math.abs(seen.pitch) < 0.5, `${fragment}: ${JSON.stringify(seen)}`);
    await assertNoScriptRan(record.page);
    assertClean(record);
    await record.page.close();
  }
}

// The Share button puts the view's address on the clipboard, or into a field where
// the clipboard is refused.
async function checkShare(page, origin) {
  await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-sanitized-write']);
  await page.click('#shareButton');
  await page.waitForFunction(() => !document.getElementById('sharePanel').classList.contains('hidden'));
  const copied = await page.evaluate(async () => ({ text: await navigator.clipboard.readText(), href: location.href }));
  assert.equal(copied.text, copied.href);
  assert.match(copied.text, /#scene=[^&]+&yaw=/);
  await page.evaluate(() => { navigator.clipboard.writeText = () => Promise.reject(new Error('refused')); });
  await page.click('#shareButton');
  await page.waitForFunction(() => {
    const field = document.querySelector('#sharePanel input');
    return getComputedStyle(field).display !== 'none' && field.value === location.href;
  });
  assert.equal(await page.evaluate(() => document.activeElement === document.querySelector('#sharePanel input')), true);
  await page.click('#sharePanel .close');
}

// Without an orientation sensor, Chromium answers a page's listener with one reading
// without angles; once the tour has had it, the button that follows the device stays
// hidden, even though this Chromium has the permission question iOS has.
async function checkNoGyroscope(page) {
  const reading = await page.evaluate(() => new Promise((resolve) => {
    window.addEventListener('deviceorientation', (e) => resolve({ beta: e.beta }), { once: true });
  }));
  assert.equal(reading.beta, null);
  const button = await page.$eval('#gyroButton', (b) => ({ hidden: b.classList.contains('hidden'),
                                                           shown: getComputedStyle(b).display !== 'none' }));
  assert.deepEqual(button, { hidden: true, shown: false });
}

// The gallery lists every scene with its picture and name, marks the current one,
// and goes where it is clicked or where the keyboard chooses.
async function checkGallery(page, names, currentScene, waitForScene) {
  assert.equal(await page.$eval('#gallery', (e) => getComputedStyle(e).display), 'none');
  await page.click('#galleryButton');
  await page.waitForFunction(() => {
    const pictures = [...document.querySelectorAll('#gallery img')];
    return getComputedStyle(document.getElementById('gallery')).display !== 'none'
      && pictures.length > 0 && pictures.every((img) => img.complete && img.naturalWidth > 0);
  }, { timeout: 10000 });
  const items = await page.$$eval('.vt-gallery-item', (list) => list.map((item) => ({
    id: item.getAttribute('data-id'), name: item.querySelector('span').textContent,
    picture: [item.querySelector('img').naturalWidth, item.querySelector('img').naturalHeight],
    current: item.getAttribute('aria-current') === 'true', markup: item.querySelectorAll('span *').length,
  })));
  assert.deepEqual(items.map((i) => i.name), names);
  assert.deepEqual(items.filter((i) => i.current).map((i) => i.id), [await currentScene()]);
  for (const item of items) {
    assert.deepEqual(item.picture, [320, 180], item.name);
    assert.equal(item.markup, 0, item.name);
  }
  // The keyboard reaches every item: opening focuses the current one, arrows move on.
  const focused = [];
  for (let i = 0; i < items.length; i++) {
    focused.push(await page.evaluate(() => document.activeElement.getAttribute('data-id')));
    await page.keyboard.press('ArrowRight');
  }
  assert.deepEqual([...focused].sort(), items.map((i) => i.id).sort());
  // Enter on an item goes there; a click on another too.
  const other = items.find((i) => !i.current).id;
  while (await page.evaluate(() => document.activeElement.getAttribute('data-id')) !== other)
    await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  await waitForScene(other);
  await page.waitForFunction((id) => document.querySelector('.vt-gallery-item[aria-current="true"]')
    .getAttribute('data-id') === id, {}, other);
  const last = items[items.length - 1].id === other ? items[0].id : items[items.length - 1].id;
  await page.click(`.vt-gallery-item[data-id="${last}"]`);
  await waitForScene(last);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#gallery', (e) => getComputedStyle(e).display), 'none');
}

const marzipanoKit = {
  ready: () => window.tour && window.tour.current(),
  view: () => {
    const v = window.tour.current().view;
    return { scene: window.tour.current().data.id, yaw: v.yaw() * 180 / Math.PI, pitch: -v.pitch() * 180 / Math.PI,
             fov: v.fov() * 180 / Math.PI };
  },
  look: (yaw, pitch) => window.tour.current().view.setParameters({ yaw: yaw * Math.PI / 180,
                                                                   pitch: -pitch * Math.PI / 180 }),
  still: () => {
    window.tour.viewer.setIdleMovement(Infinity, null);
    window.tour.viewer.stopMovement();
  },
};
const pannellumKit = {
  ready: () => window.viewer && window.viewer.isLoaded(),
  view: () => ({ scene: window.viewer.getScene(), yaw: window.viewer.getYaw(), pitch: window.viewer.getPitch(),
                 fov: window.viewer.getHfov() }),
  look: (yaw, pitch) => {
    window.viewer.setPitch(pitch, false);
    window.viewer.setYaw(yaw, false);
  },
  // Pannellum also ends the move back to the first pitch it makes when it starts turning.
  still: () => {
    window.tour.turning(false);
    window.viewer.stopMovement();
  },
};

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

  test('the idle view turns, stops on a drag and turns again after the delay', async () => {
    await checkIdleRotation(page, () => page.evaluate(() => ({
      yaw: window.tour.current().view.yaw() * 180 / Math.PI, t: performance.now() })));
    // Still from here on, for the checks that look in given directions.
    await page.evaluate(() => {
      window.tour.viewer.setIdleMovement(Infinity, null);
      window.tour.viewer.stopMovement();
    });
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
    await settle(page, fadeTime + 500);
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
    await settle(page, fadeTime + 500);
    assertColour(await centreColour(page), colours.scenes[1][0], 'hall, front');
    assertClean(record);
  });

  test('a scene change fades over the tour\'s fade time', async () => {
    const samples = await sampleSwitch(page, () => switchTo('LivingRoom'), fadeTime + 1500);
    checkFade(samples, colours.scenes[1][0], colours.scenes[0][0], fadeTime, 0);
    assertClean(record);
  });

  test('the gallery lists every scene and goes where it is chosen', async () => {
    await checkGallery(page, ['Living Room', 'Big Hall', 'Tiny'], currentId,
                       (id) => page.waitForFunction((id) => window.tour.current().data.id === id, {}, id));
    assertClean(record);
  });

  test('Share copies the address of the view', async () => {
    await checkShare(page, baseUrl);
    assertClean(record);
  });

  test('a computer without an orientation sensor shows no button to follow the device', async () => {
    await checkNoGyroscope(page);
  });

  test('an address names the scene and view it opens, and follows the view', async () => {
    await checkAddresses(baseUrl + '/marzipano/mtour.html', marzipanoKit);
    await page.bringToFront();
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

  test('the idle view turns, stops on a drag and turns again after the delay', async () => {
    await checkIdleRotation(page, () => page.evaluate(() => ({ yaw: window.viewer.getYaw(), t: performance.now() })));
    await page.evaluate(pannellumKit.still);
    await settle(page);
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

  test('a scene change fades over the tour\'s fade time', async () => {
    await look(0, 0, 50);
    await settle(page);
    const samples = await sampleSwitch(page, () => page.evaluate(() => window.viewer.loadScene('LivingRoom', 0, 0, 50)),
                                       fadeTime + 2500);
    checkFade(samples, colours.scenes[1][0], colours.scenes[0][0], fadeTime, 1000);
    await waitForScene('LivingRoom');
    assertClean(record);
  });

  test('the gallery lists every scene and goes where it is chosen', async () => {
    // The configuration keeps its scenes in tour order, as the Marzipano tour does.
    await checkGallery(page, ['Living Room', 'Big Hall', 'Tiny'], () => page.evaluate(() => window.viewer.getScene()),
                       waitForScene);
    await settle(page, 2500);
    assertClean(record);
  });

  test('Share copies the address of the view', async () => {
    await checkShare(page, baseUrl);
    assertClean(record);
  });

  test('a computer without an orientation sensor shows no button to follow the device', async () => {
    await checkNoGyroscope(page);
  });

  test('an address names the scene and view it opens, and follows the view', async () => {
    await checkAddresses(baseUrl + '/pannellum/ptour.html', pannellumKit);
    await page.bringToFront();
  });

  for (const [scene, top] of [['BigHall', 4], ['Tiny', 1]]) {
    test(`${scene}: every level loads at full zoom without a missing tile`, async () => {
      if (await page.evaluate(() => window.viewer.getScene()) !== scene) {
        await page.evaluate((id) => window.viewer.loadScene(id), scene);
        await waitForScene(scene);
      }
      // A fade begun by an earlier check may still be blending the scenes.
      await settle(page, 2500);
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
const hostileScenes = ['Hall "one" <b>1</b> & <i>x</i> <img src=x onerror="window.pwned=\'scene\'">', '$TITLE$',
                       '__proto__'];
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

    test('the gallery shows every scene name as text, and the tour changes scenes without a fade', async () => {
      await page.click('#galleryButton');
      await page.waitForFunction(() => [...document.querySelectorAll('#gallery img')]
        .every((img) => img.complete && img.naturalWidth > 0));
      const names = await page.$$eval('.vt-gallery-item span', (l) => l.map((e) => e.textContent));
      assert.deepEqual([...names].sort(), [...hostileScenes].sort());
      assert.equal(await page.$$eval('.vt-gallery-item span *', (l) => l.length), 0);
      assert.equal(await page.$$eval('#gallery img', (l) => l.length), 3);
      // The tour's fade is 0: the next scene is there at once and stays.
      const start = await page.evaluate(kit.scene);
      const before = await centreColour(page);
      // Pannellum fades through a picture of the scene it leaves.
      await page.evaluate(() => {
        window.fadePictures = 0;
        new MutationObserver((changes) => changes.forEach((change) => change.addedNodes.forEach((node) => {
          if (node.classList && node.classList.contains('pnlm-fade-img')) window.fadePictures++;
        }))).observe(document.body, { childList: true, subtree: true });
      });
      await page.click('.vt-gallery-item[data-id="$TITLE$"]');
      await page.waitForFunction(`(${kit.scene})() === '$TITLE$'`);
      if (viewer === 'pannellum') {
        await ready('$TITLE$');
        assert.equal(await page.evaluate(() => window.fadePictures), 0);
      } else {
        const samples = [];
        for (let i = 0; i < 3; i++) samples.push(await centreColour(page));
        assert.ok(!near(samples[0], before), `the scene did not change at once: rgb(${before}), rgb(${samples[0]})`);
        assert.ok(samples.every((c) => near(c, samples[0])), `the view still changed: ${JSON.stringify(samples)}`);
      }
      await page.keyboard.press('Escape');
      await page.evaluate(kit.back);
      await ready(start);
      await assertNoScriptRan(page);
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

// The size of a JPEG from its frame header; null for anything else.
function jpegSize(bytes) {
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  for (let at = 2; at + 9 < bytes.length;) {
    if (bytes[at] !== 0xff) return null;
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc)
      return [bytes.readUInt16BE(at + 7), bytes.readUInt16BE(at + 5)];
    at += 2 + length;
  }
  return null;
}

// Two fingers on the screen, moving apart from `gap` to `gap` * 4 around (x, y).
async function pinch(cdp, x, y, gap) {
  const points = (g) => [{ x: x - g / 2, y }, { x: x + g / 2, y }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(gap) });
  for (let step = 1; step <= 8; step++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(gap * (1 + 3 * step / 8)) });
    await sleep(30);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function swipe(cdp, x, y, dx) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  for (let step = 1; step <= 6; step++)
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + dx * step / 6, y }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) '
  + 'Chrome/130.0.0.0 Mobile Safari/537.36';

// Per viewer: the view in degrees, how to stop its idle turning, how to look somewhere,
// and where the info point's text is.
const phoneViewers = {
  marzipano: Object.assign({}, marzipanoKit, {
    page: 'mtour.html',
    lookAt: (yaw, pitch, fov) => window.tour.current().view.setParameters(
      { yaw: yaw * Math.PI / 180, pitch: -pitch * Math.PI / 180, fov: fov * Math.PI / 180 }),
    info: '.info-hotspot img',
    infoText: '.info-hotspot.open .panel',
    link: '.link-hotspot img',
    scene: () => window.tour.current().data.id,
  }),
  pannellum: Object.assign({}, pannellumKit, {
    page: 'ptour.html',
    lookAt: (yaw, pitch, fov) => {
      window.viewer.setHfov(fov, false);
      window.viewer.setPitch(pitch, false);
      window.viewer.setYaw(yaw, false);
    },
    info: '.pnlm-hotspot-base.pnlm-info',
    infoText: '.pnlm-tooltip.vt-open span',
    link: '.pnlm-hotspot-base.pnlm-scene',
    scene: () => window.viewer.getScene(),
  }),
};

for (const [viewer, kit] of Object.entries(phoneViewers)) {
  describe(`${viewer} tour on a phone`, () => {
    let record, page, cdp;
    const images = [];
    const view = () => page.evaluate(kit.view);
    // Readings for `duration` ms ending at the one given, as a sensor reports on and
    // on; the browser passes a few of them a second to the page.
    const orient = async (alpha, beta, gamma, duration = 800) => {
      for (const start = Date.now(), i = { n: 0 }; Date.now() - start < duration; i.n++) {
        await cdp.send('DeviceOrientation.setDeviceOrientationOverride',
                       { alpha: (alpha + (i.n % 2) * 0.01) % 360, beta, gamma });
        await sleep(50);
      }
      await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha, beta, gamma });
      await sleep(300);
    };

    before(async () => {
      page = await browser.newPage();
      await page.setUserAgent(phoneAgent);
      await page.setViewport(phone);
      cdp = await page.createCDPSession();
      // Held upright, facing the direction alpha counts from.
      await orient(0, 90, 0);
      page.on('response', async (response) => {
        if (!/\.jpg$/.test(new URL(response.url()).pathname) || response.status() !== 200) return;
        try {
          images.push([response.url(), jpegSize(await response.buffer())]);
        } catch (e) {
          // A body the page no longer holds; its size does not matter.
        }
      });
      record = { page, failures: [], errors: [] };
      page.on('requestfailed', (r) => {
        const reason = r.failure() ? r.failure().errorText : '';
        if (reason !== 'net::ERR_ABORTED') record.failures.push(reason + ' ' + r.url());
      });
      page.on('response', (r) => { if (r.status() >= 400) record.failures.push(r.status() + ' ' + r.url()); });
      page.on('pageerror', (e) => record.errors.push(String(e)));
      await page.goto(`${secureUrl}/${viewer}/${kit.page}`, { waitUntil: 'load' });
      await page.waitForFunction(kit.ready);
      await page.evaluate(kit.still);
      await settle(page, 2500);
    });

    test('every control is large enough for a finger and nothing scrolls sideways', async () => {
      const small = await page.evaluate(() => {
        const found = [];
        document.querySelectorAll('button, .control, .vt-control, .pnlm-control, .pnlm-zoom-in, .pnlm-zoom-out, '
                                  + '.pnlm-hotspot-base, .link-hotspot img, .info-hotspot img, #sceneList a')
          .forEach((e) => {
            const box = e.getBoundingClientRect();
            const shown = getComputedStyle(e).display !== 'none' && getComputedStyle(e).visibility !== 'hidden'
              && box.width > 0 && box.height > 0 && e.closest('.hidden') === null;
            if (shown && (box.width < 44 || box.height < 44))
              found.push(`${e.tagName}#${e.id}.${e.className} ${box.width.toFixed(1)}x${box.height.toFixed(1)}`);
          });
        return found;
      });
      assert.deepEqual(small, []);
      const scroll = await page.evaluate(() => ({ page: document.scrollingElement.scrollWidth, body: document.body.scrollWidth,
                                                  inner: window.innerWidth }));
      assert.ok(scroll.page <= scroll.inner && scroll.body <= scroll.inner, JSON.stringify(scroll));
      assertClean(record);
    });

    // Pannellum follows only after ten readings, and headless Chromium passes the
    // emulated sensor's readings to the page only a few times a second: its view did
    // not move within this check's time.
    test('the view follows the emulated device, in portrait and in landscape', {
      skip: viewer === 'pannellum' && 'Pannellum does not follow the emulated sensor in headless Chromium',
    }, async () => {
      await page.waitForSelector('#gyroButton:not(.hidden)', { timeout: 10000 });
      await page.tap('#gyroButton');
      await page.waitForFunction(() => document.getElementById('gyroButton').getAttribute('aria-pressed') === 'true');
      // Pannellum passes over the first ten readings after following starts.
      await orient(0, 90, 0, 3500);
      const start = await view();
      assert.ok(Math.abs(start.pitch) < 2, `held upright, the view looks at the horizon: ${JSON.stringify(start)}`);
      // Turning the device 30 degrees to the right turns the view with it; tilting
      // it up 10 degrees looks up.
      await orient(330, 100, 0);
      await sleep(800);
      const turnedRight = await view();
      assert.ok(Math.abs(turned(start.yaw, turnedRight.yaw) - 30) < 3 && Math.abs(turnedRight.pitch - 10) < 3,
                `from ${JSON.stringify(start)} to ${JSON.stringify(turnedRight)}`);

      await page.setViewport(Object.assign({}, phone, { width: phone.height, height: phone.width, isLandscape: true }));
      // Held upright on its side, then turned 30 degrees to the right and tilted down 10.
      await orient(0, 0, -90);
      await sleep(800);
      const side = await view();
      assert.ok(Math.abs(side.pitch) < 3, `held upright on its side: ${JSON.stringify(side)}`);
      await orient(330, 0, -80);
      await sleep(800);
      const sideTurned = await view();
      assert.ok(Math.abs(turned(side.yaw, sideTurned.yaw) - 30) < 3 && Math.abs(sideTurned.pitch + 10) < 3,
                `from ${JSON.stringify(side)} to ${JSON.stringify(sideTurned)}`);

      // A swipe takes the view back from the device.
      await swipe(cdp, 300, 200, 60);
      await page.waitForFunction(() => document.getElementById('gyroButton').getAttribute('aria-pressed') === 'false');
      // The idle rotation comes back after its delay; it is not what is checked here.
      await page.evaluate(kit.still);
      const after = await view();
      await orient(0, 90, 0);
      await sleep(600);
      const later = await view();
      assert.ok(Math.abs(turned(after.yaw, later.yaw)) < 1, `still following: ${JSON.stringify(after)} ${JSON.stringify(later)}`);
      await page.setViewport(phone);
      await settle(page, 500);
      assertClean(record);
    });

    test('a tap opens the info point, whose text fits the screen, and a tap on a link follows it', async () => {
      await page.evaluate(kit.lookAt, -60, 10, 90);
      await settle(page);
      const spot = await page.$(kit.info);
      const [x, y] = centreOf(await spot.boundingBox());
      // In the middle of a phone's screen the Marzipano panel, which opens to the right
      // of its point, would run off the screen unless moved.
      const [edgeX, edgeY] = [x, y];
      await page.touchscreen.tap(edgeX, edgeY);
      await page.waitForSelector(kit.infoText, { visible: true, timeout: 5000 });
      const box = await page.$eval(kit.infoText, (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, text: e.textContent };
      });
      assert.match(box.text, /Fireplace/);
      assert.ok(box.left >= 0 && box.right <= phone.width && box.top >= 0 && box.bottom <= phone.height,
                `the text lies at ${JSON.stringify(box)}`);
      assert.ok(x > 0 && y > 0);

      await page.evaluate(kit.lookAt, 60, -10, 90);
      await settle(page);
      const link = await page.$(kit.link);
      const [lx, ly] = centreOf(await link.boundingBox());
      await page.touchscreen.tap(lx, ly);
      await page.waitForFunction(`(${kit.scene})() === 'BigHall'`, { timeout: 10000 });
      await settle(page, fadeTime + 1000);
      assertClean(record);
    });

    test('a pinch zooms in', async () => {
      assert.equal(await page.evaluate(kit.scene), 'BigHall');
      await page.evaluate(kit.lookAt, 0, 0, 90);
      await settle(page);
      const before = await view();
      await pinch(cdp, phone.width / 2, phone.height / 2, 60);
      await settle(page, 300);
      const after = await view();
      assert.ok(after.fov < before.fov * 0.9, `field of view ${before.fov} became ${after.fov}`);
    });

    test('the tiles stay within a phone\'s texture limits', async () => {
      const limit = await page.evaluate(() => {
        const gl = document.createElement('canvas').getContext('webgl');
        return gl ? gl.getParameter(gl.MAX_TEXTURE_SIZE) : 0;
      });
      // Phones allow textures of 4096 pixels at least; the viewers ask for tiles only.
      const largest = Math.min(4096, limit);
      const sizes = images.filter(([, size]) => size);
      assert.ok(sizes.length > 12, `${sizes.length} pictures loaded`);
      const big = sizes.filter(([url, [w, h]]) => !/preview\.jpg$/.test(url) && Math.max(w, h) > 512);
      assert.deepEqual(big, []);
      assert.ok(sizes.every(([, [w, h]]) => Math.max(w, h) <= largest), `limit ${largest}`);
      const sceneOf = (url) => decodeURIComponent(new URL(url).pathname.split('/')[2]);
      assert.ok(sizes.some(([url]) => sceneOf(url) === 'BigHall'));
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
    await page.evaluate(pannellumKit.still);
    await page.evaluate(() => { window.viewer.setPitch(0, false); window.viewer.setYaw(0, false); });
    await settle(page, 2500);
    assertColour(await centreColour(page), colours.scenes[0][0], 'front face without WebGL');
    assertClean(record);
  });

  after(async () => { if (plainBrowser) await plainBrowser.close(); });
});

// The logo over the tripod (browsertour --logo): red top left, green top right, blue
// below, on a grey floor whose north lies at longitude 90. Looking straight down while
// facing north it reads upright; facing longitude 0, north and the logo's top are to
// the right.
describe('The logo over the tripod', () => {
  const red = [230, 20, 20], green = [20, 200, 20], blue = [20, 20, 230];
  let plainBrowser;
  before(async () => {
    const project = execFileSync(tourMaker, [path.join(work, 'logo'), '--logo'], { encoding: 'utf8' }).trim();
    for (const viewer of ['marzipano', 'pannellum'])
      execFileSync(exporter, ['--' + viewer, project, path.join(site, 'logo-' + viewer)],
                   { stdio: ['ignore', 'ignore', 'pipe'] });
  });

  async function colourAt(page, x, y) {
    const shot = await page.screenshot({ clip: { x: x - 2, y: y - 2, width: 4, height: 4 } });
    const image = decodePng(shot);
    const sum = [0, 0, 0];
    for (let j = 0; j < image.height; j++)
      for (let i = 0; i < image.width; i++)
        image.pixel(i, j).forEach((v, k) => { sum[k] += v; });
    return sum.map((v) => Math.round(v / (image.width * image.height)));
  }

  // `lookDown(yaw)` looks straight down facing that longitude.
  async function checkLogo(page, lookDown, what) {
    const [cx, cy] = [width / 2, height / 2];
    const wrong = [];
    await lookDown(90);
    await settle(page, 500);
    wrong.push(colourMismatch(await colourAt(page, cx - 40, cy - 40), red, what + ', facing north, top left'));
    wrong.push(colourMismatch(await colourAt(page, cx + 40, cy - 40), green, what + ', facing north, top right'));
    wrong.push(colourMismatch(await colourAt(page, cx, cy + 40), blue, what + ', facing north, below'));
    await lookDown(0);
    await settle(page, 500);
    wrong.push(colourMismatch(await colourAt(page, cx + 40, cy - 40), red, what + ', facing east of north'));
    wrong.push(colourMismatch(await colourAt(page, cx + 40, cy + 40), green, what + ', facing east of north'));
    wrong.push(colourMismatch(await colourAt(page, cx - 40, cy), blue, what + ', facing east of north'));
    assert.deepEqual(wrong.filter(Boolean), []);
  }

  test('Marzipano shows it straight down, the right way round', async () => {
    const record = await openPage(baseUrl + '/logo-marzipano/mtour.html');
    const page = record.page;
    await page.waitForFunction(marzipanoKit.ready);
    await page.evaluate(marzipanoKit.still);
    await checkLogo(page, (yaw) => page.evaluate((yaw) => {
      window.tour.current().view.setParameters({ yaw, pitch: Math.PI / 2, fov: 1.2 });
    }, radians(yaw)), 'Marzipano');
    assertClean(record);
    await page.close();
  });

  test('Pannellum shows it straight down, the right way round', async () => {
    const record = await openPage(baseUrl + '/logo-pannellum/ptour.html');
    const page = record.page;
    await page.waitForFunction(pannellumKit.ready, { timeout: 20000 });
    await page.evaluate(pannellumKit.still);
    await checkLogo(page, (yaw) => page.evaluate((yaw) => {
      window.viewer.setHfov(80, false);
      window.viewer.setPitch(-90, false);
      window.viewer.setYaw(yaw, false);
    }, yaw), 'Pannellum');
    assertClean(record);
    await page.close();
  });

  test('Pannellum without WebGL shows it from the fallback faces', async () => {
    plainBrowser = await launch('profile-logo-no-webgl', ['--disable-webgl', '--disable-3d-apis']);
    const page = await plainBrowser.newPage();
    await page.goto(baseUrl + '/logo-pannellum/ptour.html', { waitUntil: 'load' });
    await page.waitForFunction(() => document.querySelectorAll('.pnlm-world .pnlm-face').length === 6,
                               { timeout: 20000 });
    await page.evaluate(pannellumKit.still);
    await checkLogo(page, async (yaw) => {
      await page.evaluate((yaw) => {
        window.viewer.setHfov(80, false);
        window.viewer.setPitch(-90, false);
        window.viewer.setYaw(yaw, false);
      }, yaw);
      await sleep(1500);
    }, 'Pannellum without WebGL');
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

// Nodes with pictures of their own (browsertour --icons): each shows its picture at
// its size, centred on its direction, named by its title as text; a node whose
// picture was missing at export shows the built-in marker.
const iconTitle = '<img src=x onerror="window.pwned=\'icon\'"> & "Go"';
const iconViewers = {
  marzipano: {
    page: 'mtour.html',
    ready: () => window.tour && window.tour.current(),
    look: (yaw, pitch, fov) => {
      window.tour.viewer.setIdleMovement(Infinity, null);
      window.tour.viewer.stopMovement();
      window.tour.current().view.setParameters({ yaw: yaw * Math.PI / 180, pitch: -pitch * Math.PI / 180,
                                                 fov: fov * Math.PI / 180 });
    },
    // The vertical field of view in degrees the view shows (the viewer may have held
    // the one asked for to its limits).
    verticalFov: () => window.tour.current().view.fov() * 180 / Math.PI,
    markers: () => window.tour.current().scene.hotspotContainer().listHotspots().map((h) => h.domElement()),
  },
  pannellum: {
    page: 'ptour.html',
    ready: () => window.viewer && window.viewer.isLoaded(),
    look: (yaw, pitch, fov) => {
      window.tour.turning(false);
      window.viewer.stopMovement();
      window.viewer.setHfov(fov, false);
      window.viewer.setPitch(pitch, false);
      window.viewer.setYaw(yaw, false);
    },
    verticalFov: () => {
      const canvas = document.querySelector('#panorama canvas');
      return 2 * Math.atan(Math.tan(window.viewer.getHfov() * Math.PI / 360) * canvas.clientHeight
                           / canvas.clientWidth) * 180 / Math.PI;
    },
    markers: () => window.viewer.getConfig().hotSpots.map((h) => h.div),
  },
};

// Where a rectilinear view looking at (viewYaw, viewPitch) with the vertical field
// of view `vfov` (degrees) shows the direction (yaw, pitch).
function projected(yaw, pitch, viewYaw, viewPitch, vfov) {
  const d = [Math.cos(radians(pitch)) * Math.sin(radians(yaw)), Math.sin(radians(pitch)),
             Math.cos(radians(pitch)) * Math.cos(radians(yaw))];
  const vy = radians(viewYaw), vp = radians(viewPitch);
  const x1 = d[0] * Math.cos(vy) - d[2] * Math.sin(vy);
  const z1 = d[0] * Math.sin(vy) + d[2] * Math.cos(vy);
  const y2 = d[1] * Math.cos(vp) - z1 * Math.sin(vp);
  const z2 = d[1] * Math.sin(vp) + z1 * Math.cos(vp);
  const f = (height / 2) / Math.tan(radians(vfov) / 2);
  return [width / 2 + f * x1 / z2, height / 2 - f * y2 / z2];
}

for (const [viewer, kit] of Object.entries(iconViewers)) {
  describe(`${viewer}: nodes with icons of their own`, () => {
    let record, page;
    before(async () => {
      const project = execFileSync(tourMaker, [path.join(work, 'icons'), '--icons'], { encoding: 'utf8' }).trim();
      execFileSync(exporter, ['--' + viewer, project, path.join(site, 'icons-' + viewer)],
                   { stdio: ['ignore', 'ignore', 'pipe'] });
      record = await openPage(`${baseUrl}/icons-${viewer}/${kit.page}`);
      page = record.page;
      await page.waitForFunction(kit.ready);
      await settle(page);
    });
    after(() => page.close());

    // The marker element named `label`, with its picture and where it stands.
    const marker = (label) => page.evaluate((markers, label) => {
      const element = eval(markers)().find((e) => e.getAttribute('aria-label') === label);
      if (!element) return null;
      const img = element.querySelector('img');
      const box = element.getBoundingClientRect();
      return { label: element.getAttribute('aria-label'), alt: img.alt, src: img.getAttribute('src'),
               loaded: img.complete && img.naturalWidth > 0, box: { x: box.x, y: box.y, width: box.width,
               height: box.height }, markup: element.querySelectorAll('[src="x"]').length };
    }, `(${kit.markers})`, label);

    test('a node with an icon shows that picture at its direction and size', async () => {
      await page.evaluate(kit.look, -40, 10, 60);
      await settle(page);
      const pin = await marker('Pin');
      assert.ok(pin, 'the Pin marker is named by its title');
      assert.match(pin.src, /^icons\/[0-9a-f]{16}\.png$/);
      assert.ok(pin.loaded, 'the picture loads');
      assert.equal(pin.alt, 'Pin');
      assert.ok(Math.abs(pin.box.width - 64) <= 1 && Math.abs(pin.box.height - 64) <= 1,
                `drawn ${pin.box.width} x ${pin.box.height}, not 64 x 64`);
      assertAtCentre(pin.box, 'the Pin icon');
      // Its own colours, the green half on top: the picture, not a marker.
      const shot = decodePng(await page.screenshot({ clip: { x: width / 2 - 10, y: height / 2 - 24, width: 20,
                                                                height: 48 } }));
      assertColour(shot.pixel(10, 4), [20, 240, 20], 'top half of the Pin icon');
      assertColour(shot.pixel(10, 44), [250, 20, 200], 'bottom half of the Pin icon');

      // Looked at from aside, it stands where the view projects its direction.
      await page.evaluate(kit.look, -20, 0, 70);
      await settle(page);
      const aside = await marker('Pin');
      const [x, y] = projected(-40, 10, -20, 0, await page.evaluate(kit.verticalFov));
      const [cx, cy] = centreOf(aside.box);
      assert.ok(Math.abs(cx - x) <= 4 && Math.abs(cy - y) <= 4,
                `the Pin icon sits at (${cx.toFixed(1)}, ${cy.toFixed(1)}), expected (${x.toFixed(1)}, ${y.toFixed(1)})`);
      assertClean(record);
    });

    test('an SVG icon is named by a title of markup as text, and runs none of it', async () => {
      await page.evaluate(kit.look, 40, 0, 60);
      await settle(page);
      const arrow = await marker(iconTitle);
      assert.ok(arrow, 'the link marker carries its title literally as its name');
      assert.equal(arrow.alt, iconTitle);
      assert.match(arrow.src, /^icons\/[0-9a-f]{16}\.svg$/);
      assert.ok(arrow.loaded, 'the SVG picture loads');
      assert.equal(arrow.markup, 0);
      assert.ok(Math.abs(arrow.box.width - 48) <= 1, `drawn ${arrow.box.width} wide, not 48`);
      assertAtCentre(arrow.box, 'the SVG icon');
      assertColour((await centreColour(page)), [255, 128, 0], 'the SVG icon');
      await assertNoScriptRan(page);
      assertClean(record);
    });

    test('a node whose picture was missing shows the built-in marker', async () => {
      const kinds = await page.evaluate((markers) => eval(markers)().map((e) => ({
        icon: e.classList.contains('vt-icon'), label: e.getAttribute('aria-label'),
        src: (e.querySelector('img') || { src: '' }).src,
      })), `(${kit.markers})`);
      assert.equal(kinds.filter((k) => k.icon).length, 2);
      if (viewer === 'marzipano') {
        const builtIn = kinds.filter((k) => !k.icon);
        assert.equal(builtIn.length, 1);
        assert.match(builtIn[0].src, /vticons\/winfo\.png$/);
      } else {
        assert.equal(kinds.length, 3);
      }
      assert.equal(await marker('Lost'), null);
    });
  });
}
