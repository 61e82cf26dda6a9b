// Vibration in the page: each of the game's Vibrations operations reaches navigator.vibrate with
// its pattern (the test wraps it and records every call), and a bust, a blow-out and the ultra
// fart each give their bump, none with "Vibration" turned off.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, onFreshGame, waitFor, state, where, tap, touch, startLevel } from './harness.mjs';

const shared = sharedBrowser();

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Every call to navigator.vibrate, with its pattern, in window.vibrations.
function recordVibrations() {
  window.vibrations = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true, writable: true,
    value: function (pattern) {
      window.vibrations.push(Array.isArray(pattern) ? Array.from(pattern) : [pattern]);
      return true;
    },
  });
}
const calls = (page) => page.evaluate(() => window.vibrations);

const withGame = (query, body, before = recordVibrations) =>
  onFreshGame(shared.browser, shared.server.url, body, { query, before });

// The browser vibrates only after the player has touched the page: a tap on the menu's title, or
// in the middle of a level's scene.
async function firstTouch(page, at = { x: 200, y: 40 }) {
  await tap(page, at);
  await waitFor(page, () => navigator.userActivation.hasBeenActive);
}

test('each Vibrations operation reaches navigator.vibrate with its pattern', async () => {
  await withGame('', async (page) => {
    await firstTouch(page);
    const run = (which) => page.evaluate((w) => Module._sp_web_vibrations(w), which);
    const cases = [
      [0, [120]],               // one-shot
      [1, [80]],                // one-shot with an amplitude: the browser has none
      [2, [100, 50, 200]],      // waveform {0, 100, 50, 200}: no wait before the first
      [3, [100, 50, 200]],      // the same with amplitudes {0, 255, 0, 128}
      [6, [10]],                // the key-press feedback
    ];
    for (const [which, pattern] of cases) {
      await page.evaluate(() => { window.vibrations = []; });
      await run(which);
      assert.deepEqual(await calls(page), [pattern], `operation ${which}`);
    }
    assert.equal(await run(7), 1, 'HasVibrator');
    assert.equal(await run(8), 0, 'HasAmplituideControl: the Vibration API has none');
    // A waveform repeated from its second timing plays again until cancelled, then stops.
    await page.evaluate(() => { window.vibrations = []; });
    await run(4);
    await waitFor(page, () => window.vibrations.length >= 3);
    await run(5);
    const atCancel = (await calls(page)).length;
    await sleep(300);
    const after = await calls(page);
    assert.equal(after.length, atCancel, 'no vibration after Cancel');
    assert.deepEqual(after.at(-1), [0], 'Cancel is vibrate(0)');
    assert.ok(after.slice(0, -1).every((p) => JSON.stringify(p) === '[40,60]'), JSON.stringify(after));
  });
});

test('without the Vibration API the operations do nothing and say nothing', async () => {
  await withGame('', async (page) => {
    await firstTouch(page);
    for (const which of [0, 1, 2, 3, 4, 5, 6]) await page.evaluate((w) => Module._sp_web_vibrations(w), which);
    assert.equal(await page.evaluate(() => Module._sp_web_vibrations(7)), 0);
  }, () => { delete Navigator.prototype.vibrate; });
});

const kBust = [150], kBlowOut = [80, 60, 220], kUltra = [60, 40, 60, 40, 160];

// Level 1 from the menu (seed 1: the food comes at about 10 s): the ultra fart (a tap on the
// food), then pushing while watched until busted. `vibrationOff`: the menu's Vibration button is pressed first.
async function ultraThenBust(page, vibrationOff) {
  await firstTouch(page);
  if (vibrationOff) {
    await tap(page, await where(page, 'VibrationBtn'));
    await waitFor(page, () => window.sneakyPuff.state().state.prefs.Vibration === 0);
  }
  await startLevel(page);
  await waitFor(page, () => window.sneakyPuff.where('FoodImg') !== null, 30000);
  await tap(page, await where(page, 'FoodImg'));
  await waitFor(page, () => window.sneakyPuff.state().state.ultrafartStarted === true);
  await waitFor(page, () => window.sneakyPuff.state().state.ultrafartStarted === false, 20000);
  await waitFor(page, () => window.sneakyPuff.state().state.interactable.pushBtn === true, 20000);
  await touch(page, 'touchStart', [{ ...(await where(page, 'PushBtn')), id: 1 }]);
  await waitFor(page, () => window.sneakyPuff.state().state.gameOver === true, 30000);
  await touch(page, 'touchEnd', []);
}

test('the ultra fart and a bust each give their bump', async () => {
  await withGame('?seed=1', async (page) => {
    await ultraThenBust(page, false);
    assert.deepEqual(await calls(page), [kUltra, kBust]);
  });
});

// Level 2, seed 2: nobody pushes, no tutorial stops the play, and the bar blows out at 20 s.
test('a blow-out gives its bump', async () => {
  await withGame('?scene=2&seed=2', async (page) => {
    await firstTouch(page, { x: 457, y: 200 });
    await waitFor(page, () => window.sneakyPuff.state().state.gameOver === true, 40000);
    assert.deepEqual(await calls(page), [kBlowOut]);
  });
});

test('with Vibration off nothing vibrates', async () => {
  await withGame('?seed=1', async (page) => {
    await ultraThenBust(page, true);
    assert.deepEqual(await calls(page), []);
    // The setting is kept: level 2 opened afresh blows out without a bump.
    await waitFor(page, () => window.sneakyPuff.synced);
    await page.goto(shared.server.url + '?scene=2&seed=2', { waitUntil: 'load' });
    await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started, 30000);
    assert.equal((await state(page)).state.prefs.Vibration, 0);
    await firstTouch(page, { x: 457, y: 200 });
    await waitFor(page, () => window.sneakyPuff.state().state.gameOver === true, 40000);
    assert.deepEqual(await calls(page), []);
  });
});
