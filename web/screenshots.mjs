// The phone's view of the page for docs/ (scripts/web-screenshots): the menu, level 1 being
// played, its pause panel, and the phone held upright.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, where, tap, touch, waitFor } from './test/harness.mjs';

const docs = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'docs');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const server = await serve();
const browser = await launch();
try {
  const { page, errors } = await openGame(browser, server.url);
  // At one device pixel to a CSS pixel: the files stay small, the layout is the phone's.
  await page.setViewport({ width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true });
  await sleep(2500);
  await page.screenshot({ path: path.join(docs, 'web_phone_menu.png') });
  await tap(page, await where(page, 'StartBtn'));
  await waitFor(page, () => window.sneakyPuff.state().state.scene === 'Level1', 30000);
  await waitFor(page, () => window.sneakyPuff.where('PushBtn'), 30000);
  await sleep(2000);
  await touch(page, 'touchStart', [{ ...(await where(page, 'PushBtn')), id: 1 }]);
  await sleep(1200);
  await page.screenshot({ path: path.join(docs, 'web_phone_level.png') });
  await touch(page, 'touchEnd', []);
  await sleep(500);
  await tap(page, await where(page, 'PauseBtn'));
  await sleep(1500);
  await page.screenshot({ path: path.join(docs, 'web_phone_paused.png') });
  await page.setViewport({ width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: false });
  await sleep(1000);
  await page.screenshot({ path: path.join(docs, 'web_phone_upright.png') });
  if (errors.length) console.error('errors in the page:', errors);
} finally {
  await browser.close();
  await server.close();
}
