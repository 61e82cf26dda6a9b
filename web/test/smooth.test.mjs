// Smooth through a bust: after a seated customer busts the player in level 1, the close-in and
// the Busted panel come without a frame that makes a screenful of pictures at once (the page's
// own count of the pixels each frame made), at the phone's full density. The page's frame times
// are printed beside them, and those of the advert's first second after; they depend on the
// machine and are not asserted: docs/web.md has them, measured against the build before
// (scripts/web-close-in).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, openGame, closeGame, waitFor, where, touch, startLevel, untilLevelTime } from './harness.mjs';

const shared = sharedBrowser();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The most one frame may make while the play goes on: the renderer's allowance for scenery at a
// new size (400 000 pixels at the canvas's size), a character's next pose and a word bubble
// popping up beside it. A screen is 2.6 million; the close-in once made its backdrop alone
// (2.9 million) at every step, and the panels a million or more in the frame they came up.
const kMostPixels = 1000000;

test('the close-in after a bust and the Busted panel make no screenful of pictures in a frame', async () => {
  const { page, errors } = await openGame(shared.browser, shared.server.url, { query: '?seed=1&ratio=2.625' });
  try {
    await startLevel(page);
    await untilLevelTime(page, 2.9);
    // Pushing while the woman looks: she busts him (seed 1), as in scripts/shots/detected_bust.txt.
    await touch(page, 'touchStart', [{ ...(await where(page, 'PushBtn')), id: 1 }]);
    await waitFor(page, () => window.sneakyPuff.state().state.customerWatching === true, 20000);
    const read = () => page.evaluate(() => ({
      ms: window.sneakyPuff.frameTimes(),
      pixels: JSON.parse(Module.UTF8ToString(Module._sp_web_frame_pixels())),
    }));
    await read();  // from here on
    await waitFor(page, () => window.sneakyPuff.state().state.gameOver === true, 20000);
    const frames = { ms: [], pixels: [] };
    const take = async () => { const f = await read(); frames.ms.push(...f.ms); frames.pixels.push(...f.pixels); };
    // The close-in (0.1 s) and the Busted panel, until the house advert comes over them 0.5 s
    // after the bust.
    await sleep(400);
    await take();
    await waitFor(page, () => window.sneakyPuff.where('HouseAdvert') !== null, 20000);
    const advert = [];
    for (let i = 0; i < 4; ++i) { await sleep(250); advert.push(...(await read()).ms); }
    await touch(page, 'touchEnd', []);
    assert.ok(frames.pixels.length > 10, 'frames were counted');
    const most = Math.max(...frames.pixels);
    const sorted = [...frames.ms].sort((a, b) => a - b);
    console.log(`close-in and panels: ${frames.ms.length} frames, work median ${sorted[sorted.length >> 1]?.toFixed(1)} ms, ` +
                `max ${sorted.at(-1)?.toFixed(1)} ms, ${frames.ms.filter((t) => t > 33).length} over 33 ms; ` +
                `most pixels made in a frame ${most}; the advert's first second: slowest ${Math.max(...advert).toFixed(1)} ms`);
    assert.ok(most <= kMostPixels, `a frame made ${most} pixels of pictures: ${JSON.stringify(frames.pixels)}`);
    assert.deepEqual(errors, []);
  } finally {
    await closeGame(page);
  }
});
