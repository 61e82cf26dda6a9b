// The safe area: with the phone's insets set through the DevTools protocol (a notch of 48 px on
// the left, and a gesture bar), the page reads env(safe-area-inset-*) and no control or HUD text
// lies inside them, in the menu, in a level and on its pause panel.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, openGame, closeGame, waitFor, where, tap, startLevel, untilLevelTime, phone } from './harness.mjs';

const shared = sharedBrowser();

// The HUD's boxes in CSS pixels, once the game has laid out a frame with the insets known.
async function hudBoxes(page) {
  await page.evaluate(() => Module.UTF8ToString(Module._sp_web_layout()));  // starts the recording
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const boxes = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._sp_web_layout())));
  const { width, height } = phone.viewport;
  return boxes.map((b) => ({ name: b.name, left: b.x * width, right: (b.x + b.w) * width, top: b.y * height,
                             bottom: (b.y + b.h) * height }));
}

function assertClear(boxes, insets, where) {
  const { width, height } = phone.viewport;
  assert.ok(boxes.length > 3, `${where}: nothing laid out`);
  const slack = 1;
  const inside = boxes.filter((b) => b.left < insets.left - slack || b.right > width - insets.right + slack ||
                                     b.top < insets.top - slack || b.bottom > height - insets.bottom + slack);
  assert.deepEqual(inside.map((b) => `${b.name} [${b.left.toFixed(0)}..${b.right.toFixed(0)}]`), [], where);
}

for (const insets of [{ left: 48, right: 0, top: 0, bottom: 0 }, { left: 0, right: 48, top: 0, bottom: 20 }]) {
  test(`no control or HUD text inside insets ${JSON.stringify(insets)}`, async () => {
    const { page, errors } = await openGame(shared.browser, shared.server.url);
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
      // The page reads the insets now and then: wait until a frame has them.
      const probe = () => page.evaluate(() => {
        const d = document.createElement('div');
        d.style.paddingLeft = 'env(safe-area-inset-left)';
        d.style.paddingRight = 'env(safe-area-inset-right)';
        document.body.appendChild(d);
        const s = getComputedStyle(d), v = [parseFloat(s.paddingLeft), parseFloat(s.paddingRight)];
        d.remove();
        return v;
      });
      assert.deepEqual(await probe(), [insets.left, insets.right], 'the browser gives the page its insets');
      await new Promise((r) => setTimeout(r, 500));
      assertClear(await hudBoxes(page), insets, 'the menu');
      await startLevel(page);
      await untilLevelTime(page, 1);
      assertClear(await hudBoxes(page), insets, 'level 1');
      await tap(page, await where(page, 'PauseBtn'));
      await waitFor(page, () => window.sneakyPuff.where('RestartBtn') !== null);
      assertClear(await hudBoxes(page), insets, 'the pause panel');
      assert.deepEqual(errors, []);
    } finally {
      await closeGame(page);
    }
  });
}
