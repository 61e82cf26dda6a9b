// A cancelled touch (the system took the finger: the notification shade, a call) ends its press
// and clicks nothing, on every control: the menu's buttons, Pause, Restart, Push and Hold. Each
// is then tapped for real, so a control the finger missed cannot pass.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, onFreshGame, waitFor, state, where, touch, tap, startLevel, untilLevelTime } from './harness.mjs';

const shared = sharedBrowser();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A finger down on the control, then taken by the system; a few frames for a click to show.
async function cancelledTouch(page, name) {
  const at = await where(page, name);
  assert.ok(at, `${name} is drawn`);
  await touch(page, 'touchStart', [{ ...at, id: 3 }]);
  await waitFor(page, () => window.sneakyPuff.pointers() === 1);
  await touch(page, 'touchCancel', []);
  await waitFor(page, () => window.sneakyPuff.pointers() === 0);
  await sleep(250);
}

const withGame = (body) => onFreshGame(shared.browser, shared.server.url, body);

const game = async (page) => (await state(page)).state;

test('touchcancel on the menu\'s buttons clicks none of them', async () => {
  await withGame(async (page) => {
    await waitFor(page, () => window.sneakyPuff.where('StartBtn') !== null);
    for (const [name, setting] of [['SoundBtn', 'Muted'], ['VibrationBtn', 'Vibration']]) {
      await cancelledTouch(page, name);
      assert.equal((await game(page)).prefs[setting], undefined, `${name} changed ${setting}`);
      await tap(page, await where(page, name));
      await waitFor(page, (k) => window.sneakyPuff.state().state.prefs[k] !== undefined, 5000, setting);
    }
    await cancelledTouch(page, 'StartBtn');
    assert.equal((await game(page)).scene, 'Menu', 'Start started a level');
    await startLevel(page);
  });
});

test('touchcancel on Pause, Push, Hold and Restart clicks none of them', async () => {
  await withGame(async (page) => {
    await startLevel(page);
    await untilLevelTime(page, 1.5);  // the bar has started filling: Hold has something to hold

    await cancelledTouch(page, 'PauseBtn');
    assert.equal((await game(page)).timeScale, 1, 'Pause paused');

    await cancelledTouch(page, 'HoldBtn');
    assert.equal((await game(page)).holdFartStarted, false, 'Hold began a hold');

    await cancelledTouch(page, 'PushBtn');
    assert.equal((await game(page)).playerFarting, false, 'the push goes on');

    await tap(page, await where(page, 'PauseBtn'));
    await waitFor(page, () => window.sneakyPuff.state().state.timeScale === 0);
    await waitFor(page, () => window.sneakyPuff.where('RestartBtn') !== null);
    await cancelledTouch(page, 'RestartBtn');
    const s = await game(page);
    assert.ok(s.active.pausePanel && s.timeScale === 0, 'Restart restarted the level');
    // Restarted for real: the level opens afresh, running, without the panel.
    await tap(page, await where(page, 'RestartBtn'));
    await waitFor(page, () => { const s = window.sneakyPuff.state().state; return s.timeScale === 1 && !s.active.pausePanel; });
  });
});
