// Progress the browser keeps: every write is kept through a reload or a close at any moment
// after it (the page's write-ahead in localStorage covers the copy to IndexedDB), and the page
// asks for persistent storage and plays on whatever the browser answers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { waitFor, state, tap, where } from './harness.mjs';
import { servedAndLaunched, openIn, startOnlinePlay, bustedInLevel4, sleep } from './app_harness.mjs';

const env = servedAndLaunched();

const delays = [0, 16, 50, 100];
// The page gone and back: reloaded, or closed and opened again in the same env.browser.
const endings = {
  reload: async (context, page) => {
    await page.reload({ waitUntil: 'load' });
    return page;
  },
  close: async (context, page) => {
    await page.close();
    return (await openIn(context, env.server.url)).page;
  },
};
const muted = (page) => page.evaluate(() => window.sneakyPuff.state().state.prefs.Muted ?? 0);

for (const [ending, again] of Object.entries(endings)) {
  test(`a setting is kept when the page is ${ending === 'reload' ? 'reloaded' : 'closed'} 0, 16, 50 or 100 ms after it is written`, async () => {
    const context = await env.browser.createBrowserContext();
    try {
      let { page } = await openIn(context, env.server.url);
      for (const delay of delays) {
        const want = 1 - (await muted(page));
        // M toggles "Muted": the store's write is committed in the frame that takes the key.
        await page.keyboard.press('m');
        await waitFor(page, (w) => window.sneakyPuff.state().state.prefs.Muted === w, 20000, want);
        if (delay) await sleep(delay);
        page = await again(context, page);
        await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started, 30000);
        assert.equal(await muted(page), want, `written, then ${ending} after ${delay} ms`);
      }
    } finally {
      await context.close();
    }
  });
}

test('a game-over score is kept when the page is reloaded or closed 0, 16, 50 or 100 ms after it is written', async () => {
  for (const [ending, again] of Object.entries(endings)) {
    for (const delay of delays) {
      const context = await env.browser.createBrowserContext();
      try {
        // Level 4 last played: Start opens it.
        let { page } = await openIn(context, `${env.server.url}?scene=4`);
        await waitFor(page, () => window.sneakyPuff.state().state.prefs.LastPlayedLevel === 4);
        await page.goto(env.server.url, { waitUntil: 'load' });
        await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started, 30000);
        await startOnlinePlay(page);
        assert.equal(await page.evaluate(() => Module._sp_web_best_score(4)), -1);
        await bustedInLevel4(page);
        // The report of the lost play is written in the frame of the game over.
        await waitFor(page, () => Module._sp_web_best_score(4) >= 0);
        if (delay) await sleep(delay);
        page = await again(context, page);
        await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started, 30000);
        assert.ok(await page.evaluate(() => Module._sp_web_best_score(4)) >= 0, `scored, then ${ending} after ${delay} ms`);
      } finally {
        await context.close();
      }
    }
  }
});

// Persistent storage is asked for when the first play ends; granted or refused, the game goes on.
for (const answer of [true, false]) {
  test(`persistent storage is asked for at the first game over and the game plays on when ${answer ? 'granted' : 'refused'}`, async () => {
    const context = await env.browser.createBrowserContext();
    try {
      const { page, errors, logs } = await openIn(context, `${env.server.url}?scene=4`, {
        before: new Function(`
          window.spPersistAsked = 0;
          const storage = navigator.storage;
          storage.persisted = () => Promise.resolve(false);
          storage.persist = () => { window.spPersistAsked++; return Promise.resolve(${answer}); };`),
      });
      await waitFor(page, () => window.sneakyPuff.where('PushBtn'));
      assert.equal(await page.evaluate(() => window.spPersistAsked), 0);
      await bustedInLevel4(page);
      await waitFor(page, () => window.spPersistAsked === 1 && window.sneakyPuff.persistGranted !== undefined);
      const refusals = logs.filter((l) => /did not promise to keep/.test(l)).length;
      assert.equal(refusals, answer ? 0 : 1);
      // Play again: the game goes on, and is not asked twice.
      await waitFor(page, () => window.sneakyPuff.where('PlayAgainBtn'));
      await tap(page, await where(page, 'PlayAgainBtn'));
      await waitFor(page, () => window.sneakyPuff.state().state.gameOver === false && window.sneakyPuff.playState === 1);
      await bustedInLevel4(page);
      await sleep(1000);
      assert.equal(await page.evaluate(() => window.spPersistAsked), 1);
      assert.equal((await state(page)).state.scene, 'Level4');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
