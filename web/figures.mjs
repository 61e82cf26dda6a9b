// The page's figures, in the machine's headless Chromium as a phone (scripts/web-figures):
// - download: every byte the page fetches, gzip-compressed as a web host sends it;
// - first frame: from the start of the page's loading to its first presented picture, against a
//   bare SDL2 page (clear and present) loaded the same way in the same run, medians of RUNS each;
// - frame time in every level while it is played: the page's own work per frame and the time
//   between animation frames, median and 99th percentile.
// Figures only: nothing is asserted here.
import { serve, launch, phone, waitFor, where, touch } from './test/harness.mjs';

const runs = parseInt(process.env.RUNS || '5', 10);
const playSeconds = parseFloat(process.env.PLAY_SECONDS || '20');
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Run in a page before its scripts: when its start's steps end (window.spSteps), from the start
// of its loading: the WebAssembly running, the stores read back from IndexedDB, the game opened.
function timeTheStart() {
  let module;
  window.spSteps = {};
  Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
    module = m;
    const start = m.spStart;
    m.spStart = function () {
      window.spSteps.runtime = performance.now();
      const fs = m.FS, sync = fs.syncfs.bind(fs), open = m._sp_web_start;
      fs.syncfs = (populate, done) => sync(populate, populate === true ? (e) => { window.spSteps.synced = performance.now(); done(e); } : done);
      m._sp_web_start = (...args) => { const r = open(...args); window.spSteps.opened = performance.now(); return r; };
      return start.apply(this, arguments);
    };
  } });
}

const server = await serve();
const browser = await launch();

async function fresh(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(phone);
  await page.goto(url, { waitUntil: 'load' });
  return { page, context };
}

try {
  // Download: one load of the game's page from nothing, its service worker installed (the
  // worker fetches the game's files and the page loads them from its cache).
  server.stats.bytes = 0;
  server.stats.files = {};
  {
    const { page, context } = await fresh(server.url);
    await waitFor(page, () => window.spFirstFrame > 0 && !!navigator.serviceWorker.controller, 60000);
    await sleep(1000);  // anything the page fetches after its first frame (the icon)
    await context.close();
  }
  const files = Object.entries(server.stats.files).map(([f, b]) => `${f} ${(b / 1e6).toFixed(3)} MB`);
  console.log(`download (gzip): ${(server.stats.bytes / 1e6).toFixed(3)} MB  [${files.join(', ')}]`);

  // The storage the page takes, as the browser counts it (navigator.storage.estimate), in the
  // browser's own profile (puppeteer's other contexts are incognito, with a quota of their own):
  // the first start, then a level played and a setting written.
  {
    const page = await browser.defaultBrowserContext().newPage();
    await page.emulate(phone);
    await page.goto(server.url, { waitUntil: 'load' });
    await waitFor(page, () => window.spFirstFrame > 0 && !!navigator.serviceWorker.controller, 60000);
    await sleep(3000);
    const estimate = () => page.evaluate(async () => {
      const e = await navigator.storage.estimate();
      return { usage: e.usage, quota: e.quota, details: e.usageDetails || {}, persisted: await navigator.storage.persisted() };
    });
    const mb = (e) => `${(e.usage / 1e6).toFixed(2)} MB of ${(e.quota / 1e9).toFixed(1)} GB ` +
      `(${Object.entries(e.details).map(([k, v]) => `${k} ${(v / 1e6).toFixed(2)} MB`).join(', ')}), persisted: ${e.persisted}`;
    console.log(`storage after the first start: ${mb(await estimate())}`);
    await page.goto(`${server.url}?scene=1`, { waitUntil: 'load' });
    await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.where('PushBtn'), 60000);
    await page.keyboard.press('m');
    await sleep(5000);
    console.log(`storage after level 1 and a setting: ${mb(await estimate())}`);
    await page.close();
  }

  // First frame, alternating the two pages so the machine's load falls on both alike.
  const game = [], bare = [], direct = [];
  for (let i = 0; i < runs; ++i) {
    // ?nosw: the game's page loaded straight from the network, without installing its worker first.
    for (const [url, into] of [[server.url, game], [server.url + '?nosw', direct], [server.url + 'bare/', bare]]) {
      const { page, context } = await fresh(url);
      await waitFor(page, () => window.spFirstFrame > 0, 60000);
      into.push(await page.evaluate(() => window.spFirstFrame));
      await context.close();
    }
  }
  // A second start: the same browser profile, everything in the service worker's cache and the
  // pictures made on the first start kept in IndexedDB. What reaches the server meanwhile is
  // counted: only the browser's look for a new service worker should.
  const warm = [], asked = new Set(), steps = [];
  for (let i = 0; i < runs; ++i) {
    const { page, context } = await fresh(server.url);
    await waitFor(page, () => window.spFirstFrame > 0 && !!navigator.serviceWorker.controller, 60000);
    await sleep(3000);  // the first start's pictures reach IndexedDB
    const again = await context.newPage();
    await again.emulate(phone);
    await again.evaluateOnNewDocument(timeTheStart);
    await page.close();
    server.stats.files = {};
    await again.goto(server.url, { waitUntil: 'load' });
    await waitFor(again, () => window.spFirstFrame > 0, 60000);
    warm.push(await again.evaluate(() => window.spFirstFrame));
    steps.push(await again.evaluate(() => window.spSteps));
    await sleep(1000);
    Object.keys(server.stats.files).forEach((f) => asked.add(f));
    await context.close();
  }
  const g = median(game), b = median(bare), w = median(warm);
  console.log(`first frame on a second start: median ${w.toFixed(0)} ms [${warm.map((x) => x.toFixed(0)).join(' ')}], ` +
              `${(w / b).toFixed(2)} x the bare page; asked of the server: ${[...asked].join(', ') || 'nothing'}`);
  const step = (k) => median(steps.map((x) => x[k])).toFixed(0);
  console.log(`  second start, medians: game running ${step('runtime')} ms, stores read back ${step('synced')} ms, ` +
              `game opened ${step('opened')} ms, first frame ${w.toFixed(0)} ms`);
  console.log(`first frame of a first visit straight from the network (?nosw): median ${median(direct).toFixed(0)} ms ` +
              `[${direct.map((x) => x.toFixed(0)).join(' ')}]`);
  console.log(`first frame: game median ${g.toFixed(0)} ms [${game.map((x) => x.toFixed(0)).join(' ')}], ` +
              `bare SDL2 page median ${b.toFixed(0)} ms [${bare.map((x) => x.toFixed(0)).join(' ')}], ratio ${(g / b).toFixed(2)}`);

  // Frame time in each level, played: Push held and let go, Hold tapped, as a player does.
  for (const scene of [1, 2, 3, 4]) {
    const { page, context } = await fresh(`${server.url}?scene=${scene}`);
    await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started && window.spFirstFrame > 0, 60000);
    await waitFor(page, () => window.sneakyPuff.where('PushBtn') && window.sneakyPuff.where('HoldBtn'), 30000);
    // Past the scene's first pictures, and the page's choice of how many pixels to draw.
    let ratio = 0, steady = 0;
    for (let waited = 0; waited < 40000 && steady < 2; waited += 4000) {
      await sleep(4000);
      const now = await page.evaluate(() => window.sneakyPuff.pixelRatio());
      steady = now === ratio ? steady + 1 : 0;
      ratio = now;
    }
    await page.evaluate(() => {
      window.sneakyPuff.frameTimes();  // from here on
      window.spIntervals = [];
      let last = 0;
      const tick = (t) => { if (last) window.spIntervals.push(t - last); last = t; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    const end = Date.now() + playSeconds * 1000;
    let n = 0;
    while (Date.now() < end) {
      const isPush = ++n % 3 !== 0;
      const p = await where(page, isPush ? 'PushBtn' : 'HoldBtn');  // away under a panel or a tutorial
      if (!p) { await sleep(400); continue; }
      await touch(page, 'touchStart', [{ ...p, id: 1 }]);
      await sleep(isPush ? 900 : 120);
      await touch(page, 'touchEnd', []);
      await sleep(400);
    }
    const work = await page.evaluate(() => window.sneakyPuff.frameTimes());
    const gaps = await page.evaluate(() => window.spIntervals);
    const name = await page.evaluate(() => window.sneakyPuff.state().state.scene);
    console.log(`level ${scene} (${name}), drawn at ${ratio} device pixels to a CSS pixel, ${work.length} frames: page work median ${median(work).toFixed(2)} ms ` +
                `p99 ${pct(work, 0.99).toFixed(2)} ms; between frames median ${median(gaps).toFixed(1)} ms ` +
                `p99 ${pct(gaps, 0.99).toFixed(1)} ms (${(1000 / median(gaps)).toFixed(0)} frames a second)`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
