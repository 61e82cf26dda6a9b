// The page's very first frame as PNGs, to compare two builds' pages pixel for pixel (a change to
// how the page starts must not change what it shows): for each page folder in DIRS (comma-
// separated), a first visit (OUT/K-first.png), one straight from the network (K-nosw.png) and a
// second start with the first one's pictures kept (K-second.png), K the folder's place in DIRS.
// The page's animation frames are held after its first, so that the canvas keeps it; ?seed=1.
//   DIRS=OLD/build/web,build/web OUT=DIR node web/first_frames.mjs && cmp DIR/0-first.png DIR/1-first.png
import { serve, launch, phone, waitFor } from './test/harness.mjs';
import fs from 'node:fs';
const dirs = (process.env.DIRS || '').split(',').filter(Boolean);
const out = process.env.OUT;
if (!dirs.length || !out) {
  console.error('usage: DIRS=PAGE_DIR[,PAGE_DIR...] OUT=DIR node first_frames.mjs');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const browser = await launch();
function freeze() {
  const raf = window.requestAnimationFrame.bind(window);
  let thawed = false;
  const held = [];
  window.spThaw = () => { thawed = true; held.splice(0).forEach((cb) => raf(cb)); };
  window.requestAnimationFrame = (cb) => raf((t) => { if (thawed || !(window.spFirstFrame > 0)) cb(t); else held.push(cb); });
}
for (const [k, dir] of dirs.entries()) {
  const server = await serve(dir);
  for (const q of ['?seed=1', '?seed=1&nosw']) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(phone);
    await page.evaluateOnNewDocument(freeze);
    await page.goto(server.url + q, { waitUntil: 'load' });
    await waitFor(page, () => window.spFirstFrame > 0, 60000);
    await new Promise((r) => setTimeout(r, 500));
    await page.screenshot({ path: `${out}/${k}-${q.includes('nosw') ? 'nosw' : 'first'}.png` });
    if (!q.includes('nosw')) {
      // Going on, for the worker and the pictures to land; then a second start, held likewise.
      await page.evaluate(() => window.spThaw());
      await waitFor(page, () => !!navigator.serviceWorker.controller, 60000);
      await new Promise((r) => setTimeout(r, 3000));
      const again = await context.newPage();
      await again.emulate(phone);
      await again.evaluateOnNewDocument(freeze);
      await page.close();
      await again.goto(server.url + q, { waitUntil: 'load' });
      await waitFor(again, () => window.spFirstFrame > 0, 60000);
      await new Promise((r) => setTimeout(r, 500));
      await again.screenshot({ path: `${out}/${k}-second.png` });
    }
    await context.close();
  }
  await server.close();
}
await browser.close();
