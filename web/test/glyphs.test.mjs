// The page's font is cut down at build time to the characters the game uses and Latin-1: every
// caption, line and label the game shows must still find its glyphs in it. Each scene is opened
// with its panels, tutorials and the dialogs a player can open; the page's hook looks every
// character of every text up in the font the page draws with.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { waitFor, where, tap } from './harness.mjs';
import { servedAndLaunched, openIn, bustedInLevel4 } from './app_harness.mjs';

const env = servedAndLaunched();

const missing = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._sp_web_missing_glyphs())));

test('every text of every scene, dialog and onlooker has its glyphs in the page\'s font', async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const seen = [];
    const look = async (page, where) => {
      const m = await missing(page);
      assert.equal(m.font, true);
      assert.deepEqual(m.missing, [], where);
      seen.push(m.texts);
    };
    // The levels, each with its HUD, panels and tutorial.
    let { page, errors } = await openIn(context, `${env.server.url}?scene=1`);
    for (const level of [1, 2, 3, 4]) {
      if (level > 1) await page.goto(`${env.server.url}?scene=${level}`, { waitUntil: 'load' });
      await waitFor(page, (l) => window.sneakyPuff && window.sneakyPuff.started && window.sneakyPuff.state().state.scene === `Level${l}`, 30000, level);
      await look(page, `level ${level}`);
    }
    // The menu and its how-to-play page; a lost play in level 4 (the last played), its end
    // panel; the sign-in dialog, the leaderboards and a lost online play.
    await page.goto(env.server.url, { waitUntil: 'load' });
    await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started && window.sneakyPuff.where('HowToPlayBtn'), 30000);
    await look(page, 'menu');
    await tap(page, await where(page, 'HowToPlayBtn'));
    await waitFor(page, () => window.sneakyPuff.where('BackBtn'));
    await look(page, 'how to play');
    await tap(page, await where(page, 'BackBtn'));
    await waitFor(page, () => window.sneakyPuff.where('StartBtn'));
    await tap(page, await where(page, 'StartBtn'));
    await waitFor(page, () => window.sneakyPuff.state().state.scene === 'Level4' && window.sneakyPuff.where('PushBtn'));
    await bustedInLevel4(page);
    await waitFor(page, () => window.sneakyPuff.where('PlayAgainBtn'));
    await look(page, 'game over');
    await page.goto(env.server.url, { waitUntil: 'load' });
    await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started && window.sneakyPuff.where('OnlineModeBtn'), 30000);
    await tap(page, await where(page, 'OnlineModeBtn'));
    await waitFor(page, () => window.sneakyPuff.where('SignInBtn'));
    await look(page, 'sign-in');
    await tap(page, await where(page, 'SignInBtn'));
    await waitFor(page, () => window.sneakyPuff.where('CloseLeaderboardsBtn'));
    await look(page, 'leaderboards');
    await tap(page, await where(page, 'CloseLeaderboardsBtn'));
    await waitFor(page, () => !window.sneakyPuff.where('CloseLeaderboardsBtn') && window.sneakyPuff.where('StartBtn'));
    await tap(page, await where(page, 'StartBtn'));
    await waitFor(page, () => window.sneakyPuff.state().state.scene === 'Level4' && window.sneakyPuff.where('PushBtn'));
    await bustedInLevel4(page);
    await look(page, 'online game over');
    assert.ok(Math.min(...seen) > 20, `texts looked at: ${seen}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
