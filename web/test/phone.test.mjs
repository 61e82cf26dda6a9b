// The page as a phone plays it: taps, thumbs held on Push and Hold, the page hidden, a reload.
// The game's state is read through the page's hook (the same JSON as simulate's dump), never
// guessed from pixels; only "the menu draws" looks at the picture.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  serve, launch, openGame, closeGame, onFreshGame, waitFor, state, where, touch, tap, fingerEvent, startLevel, untilLevelTime,
} from './harness.mjs';

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A check on a fresh page of the game; no error may reach the page's console meanwhile.
function pageTest(name, body, options = {}) {
  test(name, () => onFreshGame(browser, server.url, body, options));
}

// Counts the colours of a screenshot on a grid, decoded by the browser itself.
async function distinctColours(png) {
  const p = await browser.newPage();
  try {
    return await p.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const seen = new Set();
      for (let y = 0; y < c.height; y += 17)
        for (let x = 0; x < c.width; x += 17) seen.add(g.getImageData(x, y, 1, 1).data.join(','));
      return seen.size;
    }, Buffer.from(png).toString('base64'));
  } finally {
    await p.close();
  }
}

pageTest('the menu draws and a tap on Start loads level 1', async (page) => {
  const s = await state(page);
  assert.equal(s.state.scene, 'Menu');
  const shot = await page.screenshot({ type: 'png' });
  assert.ok((await distinctColours(shot)) > 20, 'the menu screenshot is all one colour');
  await startLevel(page);
});

// The plays below take seed 1: with a seed of the clock's the food could come, whose first
// tutorial stops the time under a held push (seed 5 does it at 2.2 s), or a look could bust it;
// seed 1's first four seconds are calm in every level but the office, whose watcher may bust.
pageTest('a touch held on Push for 1.5 s and released scores', async (page) => {
  await startLevel(page);
  await untilLevelTime(page, 1.5);
  const push = await where(page, 'PushBtn');
  const before = (await state(page)).state;
  await touch(page, 'touchStart', [{ ...push, id: 1 }]);
  await waitFor(page, () => window.sneakyPuff.state().state.playerFarting === true);
  const downAt = (await state(page)).state.scaledTime;
  await waitFor(page, (t) => window.sneakyPuff.state().state.scaledTime >= t, 20000, downAt + 1.5);
  await touch(page, 'touchEnd', []);
  await waitFor(page, () => window.sneakyPuff.state().state.playerFarting === false);
  await waitFor(page, (s0) => window.sneakyPuff.state().state.score > s0, 20000, before.score);
}, { query: '?seed=1' });

// Every level plays with touch: opened straight at it, a push held 1.5 s and let go either scores
// or, where someone was watching, ends the play.
for (const level of [2, 3, 4]) {
  test(`level ${level} plays with touch`, async () => {
    const { page, errors } = await openGame(browser, server.url, { query: `?scene=${level}&seed=1` });
    try {
      await waitFor(page, (l) => window.sneakyPuff.state().state.scene === `Level${l}`, 20000, level);
      await waitFor(page, () => window.sneakyPuff.where('PushBtn'), 20000);
      await untilLevelTime(page, 1.5);
      const before = (await state(page)).state.score;
      await touch(page, 'touchStart', [{ ...(await where(page, 'PushBtn')), id: 1 }]);
      await waitFor(page, () => window.sneakyPuff.state().state.playerFarting === true);
      const downAt = (await state(page)).state.scaledTime;
      await waitFor(page, (t) => window.sneakyPuff.state().state.scaledTime >= t, 20000, downAt + 1.5);
      await touch(page, 'touchEnd', []);
      await waitFor(page, () => window.sneakyPuff.state().state.playerFarting === false);
      await waitFor(page, (s0) => { const s = window.sneakyPuff.state().state; return s.score > s0 || s.gameOver; },
                    20000, before);
      assert.deepEqual(errors, []);
    } finally {
      await closeGame(page);
    }
  });
}

pageTest('Push and Hold held by two thumbs at once', async (page) => {
  await startLevel(page);
  await untilLevelTime(page, 1.5);  // the bar has started filling: Hold has something to hold
  const push = { ...(await where(page, 'PushBtn')), id: 1 };
  const hold = { ...(await where(page, 'HoldBtn')), id: 2 };
  await fingerEvent(page, 'touchstart', [push], [push]);
  await fingerEvent(page, 'touchstart', [hold], [push, hold]);
  await waitFor(page, () => window.sneakyPuff.pointers() === 2 && window.sneakyPuff.state().state.playerFarting === true);
  // Lifting Push while Hold stays down ends the push, not the hold.
  await fingerEvent(page, 'touchend', [push], [hold]);
  await waitFor(page, () => window.sneakyPuff.pointers() === 1);
  await waitFor(page, () => window.sneakyPuff.state().state.playerFarting === false);
  assert.equal((await state(page)).state.holdFartStarted, false);
  // Released over Hold: the click that starts the hold period.
  await fingerEvent(page, 'touchend', [hold], []);
  await waitFor(page, () => window.sneakyPuff.state().state.holdFartStarted === true);
  assert.equal(await page.evaluate(() => window.sneakyPuff.pointers()), 0);
}, { query: '?seed=1' });

pageTest('hiding the page pauses the level and silences it; it stays paused on return', async (page) => {
  await startLevel(page);
  await untilLevelTime(page, 1);
  assert.equal((await state(page)).state.timeScale, 1);
  // The tap on Start started the sound.
  await waitFor(page, () => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running');
  // Another tab in front: this one is hidden, as with the phone's app switcher.
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  await waitFor(page, () => document.hidden);
  await waitFor(page, () => Module.SDL2.audioContext.state === 'suspended');
  await other.close();
  await page.bringToFront();
  await waitFor(page, () => !document.hidden);
  await sleep(300);
  assert.equal((await state(page)).state.timeScale, 0);
});

pageTest('the phone\'s Back pauses the level instead of leaving the page', async (page) => {
  await startLevel(page);
  await untilLevelTime(page, 1);
  const url = page.url();
  await page.goBack();
  await waitFor(page, () => window.sneakyPuff.state().state.timeScale === 0);
  assert.equal(page.url(), url);
  assert.equal(await page.evaluate(() => window.sneakyPuff.started), true);
});

pageTest('a setting written, then the page reloaded, reads back', async (page) => {
  assert.equal((await state(page)).state.prefs.Muted ?? 0, 0);
  // M mutes, and the stored "Muted" follows it; the folder reaches IndexedDB soon after.
  await page.keyboard.press('m');
  await waitFor(page, () => window.sneakyPuff.state().state.prefs.Muted === 1);
  await waitFor(page, () => window.sneakyPuff.synced && window.sneakyPuff.syncs > 0);
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started, 30000);
  assert.equal((await state(page)).state.prefs.Muted, 1);
  assert.equal(await page.evaluate(() => window.sneakyPuff.muted()), true);
  // And back, so the next page starts with sound.
  await page.keyboard.press('m');
  await waitFor(page, () => window.sneakyPuff.state().state.prefs.Muted === 0);
  await waitFor(page, () => window.sneakyPuff.synced);
});

test('a browser that refuses storage plays on with the settings in memory, and says so once', async () => {
  // As a private window that has no IndexedDB.
  const { page, errors, logs } = await openGame(browser, server.url, {
    before: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
  });
  try {
    await page.keyboard.press('m');
    await waitFor(page, () => window.sneakyPuff.state().state.prefs.Muted === 1);
    assert.equal(await page.evaluate(() => window.sneakyPuff.persistent), false);
    assert.equal(logs.filter((l) => /settings last until the page closes/.test(l)).length, 1);
    await startLevel(page);
    assert.deepEqual(errors, []);
  } finally {
    await closeGame(page);
  }
});

pageTest('a minute of scripted play leaves no error in the console', async (page) => {
  await startLevel(page);
  const push = await where(page, 'PushBtn');
  const hold = await where(page, 'HoldBtn');
  let seed = 7;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const end = Date.now() + 60000;
  const scenes = new Set();
  while (Date.now() < end) {
    const s = (await state(page)).state;
    scenes.add(s.scene);
    const r = next();
    if (s.scene === 'Menu') {
      const start = await where(page, 'StartBtn');
      if (start) await tap(page, start);
    } else if (r < 0.5) {
      await touch(page, 'touchStart', [{ ...push, id: 1 }]);
      await sleep(200 + next() * 1500);
      await touch(page, 'touchEnd', []);
    } else if (r < 0.8) {
      await tap(page, hold);
    } else {
      // Whatever button is up (a panel's, an advert's close): a tap somewhere on the canvas.
      await tap(page, { x: 40 + next() * 835, y: 30 + next() * 350 });
    }
    await sleep(100 + next() * 400);
  }
  assert.ok(scenes.size >= 1);
});
