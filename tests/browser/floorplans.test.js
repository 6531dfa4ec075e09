'use strict';
// The floor plan in exported tours, both viewers, in headless Chromium: a four-scene
// tour with two plans is exported by vantora-export and served by "php -S". The plan
// of the current scene is on screen, its pins are buttons named by their scenes (as
// text, never markup), a pin goes to its scene, the current pin's cone turns with
// the view, the switcher lists the plans, and a scene on no plan hides the plan.
//
//   node floorplans.test.js --tour-maker BIN --exporter BIN --modules NODE_MODULES [--chromium PATH]

const { test, before, after, describe } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { option, chromiumArgs, serveFolder } = require('./localsite.js');

const puppeteer = require(path.resolve(option('modules'), 'puppeteer-core'));
let work, site, server, browser, baseUrl;

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'vantora-plans-'));
  const project = execFileSync(option('tour-maker'), [path.join(work, 'tour'), '--plans'], { encoding: 'utf8' }).trim();
  site = path.join(work, 'site');
  for (const viewer of ['marzipano', 'pannellum'])
    execFileSync(option('exporter'), ['--' + viewer, project, path.join(site, viewer)],
                 { stdio: ['ignore', 'ignore', 'pipe'] });
  const served = await serveFolder(site, '/marzipano/mtour.html');
  server = served.process;
  baseUrl = served.url;
  browser = await puppeteer.launch({
    executablePath: option('chromium', '/usr/bin/chromium'),
    headless: false, // the flag below, as the Debian Chromium expects it
    userDataDir: path.join(work, 'profile'),
    args: chromiumArgs(800, 600),
    defaultViewport: { width: 800, height: 600 },
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// The plan as the visitor sees it: shown or not, its caption, the image loaded, the
// pins (scene, accessible name, place on screen) and the cone's heading.
function planState(page) {
  return page.evaluate(() => {
    const panel = document.getElementById('floorPlan');
    if (!panel) return null;
    const box = panel.getBoundingClientRect();
    const picture = panel.querySelector('.vt-plan-map img');
    const cone = panel.querySelector('.vt-plan-cone');
    return {
      visible: !panel.classList.contains('hidden') && box.width > 0 && box.height > 0
        && box.left >= 0 && box.bottom <= window.innerHeight,
      caption: panel.querySelector('.vt-plan-toggle').textContent,
      loaded: !!picture && picture.complete && picture.naturalWidth > 0,
      image: picture ? picture.getAttribute('src') : '',
      pins: Array.from(panel.querySelectorAll('.vt-plan-pin')).map((pin) => ({
        scene: pin.getAttribute('data-scene'), name: pin.getAttribute('aria-label'),
        current: pin.classList.contains('current'), markup: pin.querySelectorAll('b, i').length,
      })),
      heading: cone ? Number(cone.getAttribute('data-heading')) : null,
      plans: Array.from(panel.querySelectorAll('.vt-plan-switch option')).map((o) => o.textContent),
    };
  });
}

async function clickPin(page, scene) {
  const pins = await page.$$('.vt-plan-pin');
  for (const pin of pins) {
    if (await pin.evaluate((e) => e.getAttribute('data-scene')) === scene) {
      await pin.click();
      return;
    }
  }
  throw new Error('no pin for ' + scene);
}

const angleNear = (actual, expected) => {
  const d = ((actual - expected) % 360 + 540) % 360 - 180;
  assert.ok(Math.abs(d) < 1, `heading ${actual}, expected ${expected}`);
};

const viewers = {
  Marzipano: {
    page: '/marzipano/mtour.html',
    ready: () => window.tour && window.tour.current(),
    scene: () => window.tour.current().data.id,
    look: (yaw) => window.tour.current().view.setYaw(yaw * Math.PI / 180),
    goTo: (id) => window.tour.switchScene(window.tour.scenes[id]),
  },
  Pannellum: {
    page: '/pannellum/ptour.html',
    ready: () => window.viewer && window.viewer.isLoaded(),
    scene: () => window.viewer.getScene(),
    look: (yaw) => window.viewer.setYaw(yaw, false),
    goTo: (id) => window.viewer.loadScene(id),
  },
};

for (const [name, viewer] of Object.entries(viewers)) {
  describe(`${name}: the floor plan`, () => {
    let page;
    const errors = [];
    const sceneIs = (id) => page.waitForFunction(`(${viewer.scene})() === ${JSON.stringify(id)} && (${viewer.ready})()`,
                                                 { timeout: 20000 });
    const headingIs = (expected) => page.waitForFunction((expected) => {
      const cone = document.querySelector('.vt-plan-cone');
      if (!cone) return false;
      const d = ((Number(cone.getAttribute('data-heading')) - expected) % 360 + 540) % 360 - 180;
      return Math.abs(d) < 1;
    }, { timeout: 10000 }, expected);

    before(async () => {
      page = await browser.newPage();
      page.on('pageerror', (error) => errors.push(String(error)));
      await page.goto(baseUrl + viewer.page, { waitUntil: 'load' });
      await page.waitForFunction(viewer.ready, { timeout: 30000 });
    });

    test('the starting scene\'s plan is on screen with its pins, the current one marked', async () => {
      await page.waitForFunction(() => {
        const img = document.querySelector('#floorPlan .vt-plan-map img');
        return img && img.complete && img.naturalWidth > 0;
      }, { timeout: 10000 });
      const state = await planState(page);
      assert.ok(state.visible);
      assert.ok(state.loaded);
      assert.match(state.image, /^plans\/[0-9a-f]{16}\.png$/);
      assert.equal(state.caption, 'Ground floor');
      assert.deepEqual(state.pins.map((p) => [p.scene, p.current]), [['Entrance', true], ['Hall<b>one<b>&co', false]]);
      // Scene names are text: the markup shows as typed and makes no element.
      assert.equal(state.pins[1].name, 'Hall <b>one</b> & co');
      assert.equal(state.pins[1].markup, 0);
      // The switcher lists both plans, their names as text.
      assert.deepEqual(state.plans, ['Ground floor', 'Upper <i>floor</i>']);
      assert.deepEqual(errors, []);
    });

    test('the cone turns when the view turns', async () => {
      // North lies to the right on this plan; the first scene's north is straight ahead.
      await page.evaluate(viewer.look, 0);
      await headingIs(90);
      await page.evaluate(viewer.look, 45);
      await headingIs(135);
      await page.evaluate(viewer.look, -100);
      await headingIs(350);
    });

    test('a pin goes to its scene, whose own north turns the cone', async () => {
      await clickPin(page, 'Hall<b>one<b>&co');
      await sceneIs('Hall<b>one<b>&co');
      const state = await planState(page);
      assert.deepEqual(state.pins.map((p) => p.current), [false, true]);
      await page.evaluate(viewer.look, 0);
      // Plan north 90 plus the view's bearing from the scene's north (0 - 30).
      await headingIs(60);
    });

    test('a scene on the other plan shows that plan; a scene on none hides it', async () => {
      await page.evaluate(viewer.goTo, 'Attic');
      await sceneIs('Attic');
      await page.waitForFunction(() => document.querySelector('#floorPlan .vt-plan-toggle').textContent
                                 === 'Upper <i>floor</i>');
      let state = await planState(page);
      assert.ok(state.visible);
      assert.match(state.image, /\.svg$/);
      await page.waitForFunction(() => {
        const img = document.querySelector('#floorPlan .vt-plan-map img');
        return img && img.complete && img.naturalWidth > 0;
      }, { timeout: 10000 });
      await page.evaluate(viewer.goTo, 'Garden');
      await sceneIs('Garden');
      state = await planState(page);
      assert.equal(state.visible, false);
      assert.deepEqual(errors, []);
    });

    test('the plan folds away and opens again', async () => {
      await page.evaluate(viewer.goTo, 'Entrance');
      await sceneIs('Entrance');
      await page.click('#floorPlan .vt-plan-toggle');
      assert.equal(await page.$eval('#floorPlanBody', (e) => e.classList.contains('hidden')), true);
      assert.equal(await page.$eval('#floorPlan .vt-plan-toggle', (e) => e.getAttribute('aria-expanded')), 'false');
      await page.click('#floorPlan .vt-plan-toggle');
      assert.equal(await page.$eval('#floorPlanBody', (e) => e.classList.contains('hidden')), false);
    });

    test('the open scene gallery covers neither the plan nor the view buttons', async () => {
      await page.evaluate(viewer.goTo, 'Entrance');
      await sceneIs('Entrance');
      await page.click('#galleryButton');
      await page.waitForFunction(() => !document.getElementById('gallery').classList.contains('hidden'));
      const overlaps = await page.evaluate(() => {
        const strip = document.getElementById('gallery').getBoundingClientRect();
        return ['floorPlan', 'viewUp', 'viewDown', 'viewLeft', 'viewRight', 'viewIn', 'viewOut'].flatMap((id) => {
          const element = document.getElementById(id);
          if (!element || element.offsetParent === null) return [];
          const r = element.getBoundingClientRect();
          const covered = r.bottom > strip.top && r.top < strip.bottom && r.right > strip.left && r.left < strip.right;
          return [{ id, covered, onScreen: r.top >= 0 }];
        });
      });
      assert.ok(overlaps.some((o) => o.id === 'floorPlan'), JSON.stringify(overlaps));
      for (const o of overlaps) assert.ok(!o.covered && o.onScreen, JSON.stringify(o));
      // Closed, everything goes back down.
      await page.keyboard.press('Escape');
      const bottom = await page.$eval('#floorPlan', (e) => window.innerHeight - e.getBoundingClientRect().bottom);
      assert.ok(bottom < 16, String(bottom));
    });

    test('on a phone-sized screen the plan fits', async () => {
      await page.setViewport({ width: 360, height: 640 });
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(viewer.ready, { timeout: 30000 });
      await page.waitForFunction(() => !document.getElementById('floorPlan').classList.contains('hidden'));
      // Folded at first on a narrow screen; opened, it stays inside the screen.
      await page.click('#floorPlan .vt-plan-toggle');
      const box = await page.$eval('#floorPlan', (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
      });
      assert.ok(box.left >= 0 && box.right <= 360 && box.top >= 0 && box.bottom <= 640, JSON.stringify(box));
      await page.setViewport({ width: 800, height: 600 });
    });
  });
}
