// The screen as a phone game keeps it: on while a level is played (a wake lock), sideways where
// the browser can lock it, and a "turn your phone" page only where the controls would be too
// small for a thumb. The browser's calls are recorded by wrapping them before the page runs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { waitFor, where, tap, phone } from './harness.mjs';
import { servedAndLaunched, openIn, sleep } from './app_harness.mjs';

const env = servedAndLaunched();

// Every wake-lock request and release, as "request" and "release" in window.spWakeCalls.
function recordWakeLock() {
  window.spWakeCalls = [];
  const lock = {
    request: () => {
      window.spWakeCalls.push('request');
      const sentinel = new EventTarget();
      sentinel.released = false;
      sentinel.release = () => {
        if (!sentinel.released) {
          sentinel.released = true;
          window.spWakeCalls.push('release');
          sentinel.dispatchEvent(new Event('release'));
        }
        return Promise.resolve();
      };
      return Promise.resolve(sentinel);
    },
  };
  Object.defineProperty(navigator, 'wakeLock', { value: lock, configurable: true });
}
const calls = (page) => page.evaluate(() => window.spWakeCalls.join(' '));
// Whether the page holds a lock by the browser's count: requests less releases, 0 or 1.
const held = (page) => page.evaluate(() => {
  const n = (c) => window.spWakeCalls.filter((x) => x === c).length;
  return n('request') - n('release');
});
const holds = (page, want) => waitFor(page, (w) => {
  const n = (c) => window.spWakeCalls.filter((x) => x === c).length;
  return n('request') - n('release') === w && window.sneakyPuff.wakeLock === (w === 1);
}, 20000, want);

test('the screen is kept on while a level is played, and let go on pause, when hidden and in the menu', async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const { page, errors } = await openIn(context, env.server.url, { before: recordWakeLock });
    await waitFor(page, () => window.sneakyPuff.where('StartBtn'));
    await sleep(300);
    assert.equal(await calls(page), '', 'the menu keeps no lock');
    await tap(page, await where(page, 'StartBtn'));
    await waitFor(page, () => window.sneakyPuff.state().state.scene === 'Level1' && window.sneakyPuff.playState === 1);
    await holds(page, 1);
    assert.equal(await calls(page), 'request');
    // Paused (the phone's Back), then resumed.
    await page.goBack();
    await waitFor(page, () => window.sneakyPuff.playState === 2);
    await holds(page, 0);
    assert.equal(await calls(page), 'request release');
    await waitFor(page, () => window.sneakyPuff.where('ResumeBtn'));
    await tap(page, await where(page, 'ResumeBtn'));
    await waitFor(page, () => window.sneakyPuff.playState === 1);
    await holds(page, 1);
    // Hidden (another tab in front): let go; back, the level waits paused, and so does the lock.
    const other = await context.newPage();
    await other.bringToFront();
    await waitFor(page, () => document.hidden);
    await holds(page, 0);
    await other.close();
    await page.bringToFront();
    await waitFor(page, () => !document.hidden && window.sneakyPuff.playState === 2);
    await sleep(500);
    assert.equal(await held(page), 0);
    await waitFor(page, () => window.sneakyPuff.where('ResumeBtn'));
    await tap(page, await where(page, 'ResumeBtn'));
    await holds(page, 1);
    // To the menu from the pause panel: let go.
    await page.goBack();
    await waitFor(page, () => window.sneakyPuff.where('MainMenuBtn'));
    await tap(page, await where(page, 'MainMenuBtn'));
    await waitFor(page, () => window.sneakyPuff.state().state.scene === 'Menu');
    await sleep(500);
    await holds(page, 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('in full screen the page locks the screen sideways', async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const { page, errors } = await openIn(context, env.server.url, {
      before: () => {
        window.spLocks = [];
        screen.orientation.lock = (o) => { window.spLocks.push(o); return Promise.resolve(); };
      },
    });
    assert.deepEqual(await page.evaluate(() => window.spLocks), []);
    // The first tap asks for the full screen.
    await tap(page, { x: 450, y: 200 });
    await waitFor(page, () => !!document.fullscreenElement);
    await waitFor(page, () => window.spLocks.length === 1);
    assert.deepEqual(await page.evaluate(() => window.spLocks), ['landscape']);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Held upright: a phone is asked to turn (its Push and Hold would be about 60 CSS pixels), a
// tablet plays (768 x 1024: 112). Sideways, neither is asked.
for (const [name, width, height, turn] of [['a phone upright', 412, 915, true], ['a tablet upright', 768, 1024, false],
  ['a small tablet upright', 600, 960, false], ['a phone sideways', 915, 412, false]]) {
  test(`${name} (${width} x ${height}) is ${turn ? '' : 'not '}asked to turn`, async () => {
    const context = await env.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.emulate({ ...phone, viewport: { ...phone.viewport, width, height, isLandscape: width > height } });
      await page.goto(env.server.url, { waitUntil: 'load' });
      await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started, 30000);
      const shown = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
      assert.equal(shown, turn);
      const controls = await page.evaluate((w, h) => window.sneakyPuff.controlSize(w, h), width, height);
      assert.ok(turn ? controls < 80 : controls >= 80, `controls ${controls} CSS pixels`);
    } finally {
      await context.close();
    }
  });
}
