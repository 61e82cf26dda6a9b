// The page as an app: installable (Chromium's own check), played offline from its service
// worker's cache, and updated without changing under a player.
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, waitFor, state, where, tap, touch } from './harness.mjs';
import { servedAndLaunched, openIn, relaunch, controlled, started, copyOfPage, rebuild } from './app_harness.mjs';

const env = servedAndLaunched();

const caches = (page) => page.evaluate(() => window.caches.keys());

// A check on a copy of the page served on its own, which it may rebuild, in a context of its own.
async function withOwnSite(body) {
  const copy = copyOfPage();
  const site = await serve(copy.dir);
  const context = await env.browser.createBrowserContext();
  try {
    await body(copy.dir, site, context);
  } finally {
    await context.close();
    await site.close();
    copy.remove();
  }
}

test('Chromium finds the page installable, and the manifest\'s icons decode at their sizes', async () => {
  // In the default context: Chromium reports any other that puppeteer makes as incognito.
  const { page, errors } = await openIn(env.browser.defaultBrowserContext(), env.server.url);
  try {
    await controlled(page);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const icons = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      return Promise.all(manifest.icons.map(async (icon) => {
        const img = new Image();
        img.src = new URL(icon.src, document.baseURI).href;
        await img.decode();
        return { sizes: icon.sizes, purpose: icon.purpose, got: `${img.naturalWidth}x${img.naturalHeight}` };
      }));
    });
    for (const icon of icons) assert.equal(icon.got, icon.sizes, JSON.stringify(icon));
    assert.deepEqual(icons.map((i) => i.purpose).sort(), ['any', 'any', 'maskable']);
    assert.ok(icons.some((i) => i.sizes === '192x192') && icons.some((i) => i.sizes === '512x512'));
    assert.deepEqual(errors, []);
  } finally {
    await page.evaluate(async () => {
      for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
    }).catch(() => {});
    await page.close();
  }
});

test('opened once, the game plays with the network off: menu, every level, the stores', async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const first = await openIn(context, env.server.url);
    await controlled(first.page);
    const version = await first.page.evaluate(() => window.sneakyPuff.version);
    assert.deepEqual(await caches(first.page), [`sneakypuff-${version}`]);
    const { page, errors } = first;
    await page.setOfflineMode(true);
    const asked = { ...env.server.stats.files };
    env.server.stats.files = {};
    await page.reload({ waitUntil: 'load' });
    await started(page);
    // The menu draws (its picture is not one colour) and level 1 takes a push.
    const shot = await page.screenshot({ type: 'png', encoding: 'base64' });
    assert.ok(shot.length > 20000, 'the menu screenshot is next to empty');
    await waitFor(page, () => window.sneakyPuff.where('StartBtn'));
    await tap(page, await where(page, 'StartBtn'));
    await waitFor(page, () => window.sneakyPuff.state().state.scene === 'Level1' && window.sneakyPuff.where('PushBtn'));
    await waitFor(page, () => window.sneakyPuff.state().state.scaledTime >= 1.5);
    await touch(page, 'touchStart', [{ ...(await where(page, 'PushBtn')), id: 1 }]);
    await waitFor(page, () => window.sneakyPuff.state().state.playerFarting === true);
    await touch(page, 'touchEnd', []);
    // Every other level, opened straight.
    for (const level of [2, 3, 4]) {
      await page.goto(`${env.server.url}?scene=${level}`, { waitUntil: 'load' });
      await started(page);
      await waitFor(page, (l) => window.sneakyPuff.state().state.scene === `Level${l}` && window.sneakyPuff.where('PushBtn'), 20000, level);
    }
    // A setting written offline survives another reload.
    await page.goto(env.server.url, { waitUntil: 'load' });
    await started(page);
    await page.keyboard.press('m');
    await waitFor(page, () => window.sneakyPuff.state().state.prefs.Muted === 1);
    await page.reload({ waitUntil: 'load' });
    await started(page);
    assert.equal((await state(page)).state.prefs.Muted, 1);
    // Nothing reached the server meanwhile.
    assert.deepEqual(Object.keys(env.server.stats.files), []);
    assert.ok(asked['/sneakypuff.wasm'], 'the first visit fetched the game');
    assert.deepEqual(errors.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e)), []);
  } finally {
    await context.close();
  }
});

test('a new build comes in the background, waits while a level is played, and starts at the next launch', () =>
  withOwnSite(async (dir, site, context) => {
    let { page, errors } = await openIn(context, site.url);
    await controlled(page);
    const a = await page.evaluate(() => window.sneakyPuff.version);
    const check = () => page.evaluate(() => window.sneakyPuff.checkForUpdate());
    // An upload caught half-way (the new service worker, the old game script): nothing installs.
    rebuild(dir, 'build B', ['sw.js']);
    await check();
    await waitFor(page, () => window.sneakyPuff.lastInstall === 'redundant');
    assert.equal(await page.evaluate(() => window.sneakyPuff.update), 'none');
    // The whole of build B: it installs beside A and waits; the menu offers the restart.
    rebuild(dir, 'build B');
    await check();
    await waitFor(page, () => window.sneakyPuff.update === 'ready');
    assert.equal(await page.evaluate(() => document.getElementById('sp-update').hidden), false);
    // In a level the offer is gone and the level goes on with A.
    await tap(page, await where(page, 'StartBtn'));
    await waitFor(page, () => window.sneakyPuff.state().state.scene === 'Level1' && window.sneakyPuff.playState === 1);
    assert.equal(await page.evaluate(() => document.getElementById('sp-update').hidden), true);
    const t = (await state(page)).state.scaledTime;
    await waitFor(page, (t0) => window.sneakyPuff.state().state.scaledTime > t0 + 1, 20000, t);
    assert.equal(await page.evaluate(() => window.sneakyPuff.version), a);
    assert.equal((await state(page)).state.scene, 'Level1');
    assert.equal((await caches(page)).length, 2);
    assert.deepEqual(errors, []);
    // The next launch: the page closed, opened again.
    ({ page, errors } = await relaunch(context, page, site.url));
    const b = await page.evaluate(() => window.sneakyPuff.version);
    assert.notEqual(b, a);
    assert.deepEqual(await caches(page), [`sneakypuff-${b}`]);
    assert.equal(await page.evaluate(() => document.getElementById('sp-update').hidden), true);
    assert.deepEqual(errors, []);
  }));

test('the menu\'s "New version — restart" starts the new build at once', () =>
  withOwnSite(async (dir, site, context) => {
    const { page, errors } = await openIn(context, site.url);
    await controlled(page);
    const a = await page.evaluate(() => window.sneakyPuff.version);
    rebuild(dir, 'build C');
    await page.evaluate(() => window.sneakyPuff.checkForUpdate());
    await waitFor(page, () => window.sneakyPuff.update === 'ready' && !document.getElementById('sp-update').hidden);
    const box = await (await page.$('#sp-update')).boundingBox();
    await tap(page, { x: box.x + box.width / 2, y: box.y + box.height / 2 });
    await waitFor(page, (v) => window.sneakyPuff && window.sneakyPuff.started && window.sneakyPuff.version !== v, 30000, a);
    const c = await page.evaluate(() => window.sneakyPuff.version);
    await waitFor(page, (c) => caches.keys().then((k) => k.length === 1 && k[0] === `sneakypuff-${c}`), 20000, c);
    assert.deepEqual(errors, []);
  }));

test('a first visit that meets a new build half-way runs the one build the worker installed', () =>
  withOwnSite(async (dir, site, context) => {
    const pageA = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
    const a = /name="sp-version" content="([0-9a-f]+)"/.exec(pageA)[1];
    rebuild(dir, 'build D');
    // The page arrives from the old build; everything after it (the worker, its files) is new.
    const page = await context.newPage();
    await page.setRequestInterception(true);
    let served = false;
    page.on('request', (r) => {
      if (!served && r.isNavigationRequest()) {
        served = true;
        r.respond({ status: 200, contentType: 'text/html; charset=utf-8', body: pageA });
      } else {
        r.continue();
      }
    });
    await page.goto(site.url, { waitUntil: 'load' });
    await waitFor(page, (v) => window.sneakyPuff && window.sneakyPuff.version !== v && window.sneakyPuff.started, 30000, a);
    const d = await page.evaluate(() => window.sneakyPuff.version);
    assert.deepEqual(await caches(page), [`sneakypuff-${d}`]);
  }));
