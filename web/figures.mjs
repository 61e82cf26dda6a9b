// The page's figures, in the machine's headless Chromium as a phone (scripts/web-figures):
// - download: every byte the page fetches, gzip-compressed as a web host sends it;
// - first frame: from the start of the page's loading to its first presented picture, against a
//   bare SDL2 page (clear and present) loaded the same way in the same run, medians of RUNS each,
//   with the steps of each start (the marks web/main.cpp and web/bare.cpp set); SP_WEB_BEFORE=DIR
//   measures another build's page (an earlier one) in the same run, alternating with this one;
//   FIGURES=start measures only these; FIGURES=compile: how much of each start is V8 compiling
//   the WebAssembly's functions as they are first called (its own trace, up to the first frame);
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
// of its loading: the game's files all in, the WebAssembly running, the stores read back from
// IndexedDB, the services made, the game opened (SDL, the window, its WebGL context, the stores,
// the menu's scene), the first frame begun and presented; and how long making the WebGL context
// took of it (`context`).
function timeTheStart() {
  let module;
  window.spSteps = { context: 0 };
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function () {
    const t = performance.now();
    try { return getContext.apply(this, arguments); } finally { window.spSteps.context += performance.now() - t; }
  };
  window.spStepsNow = () => {
    const steps = { ...window.spSteps, first: window.spFirstFrame };
    for (const e of performance.getEntriesByType('mark'))
      if (e.name.startsWith('sp:') && !(e.name.slice(3) in steps)) steps[e.name.slice(3)] = e.startTime;
    const files = performance.getEntriesByType('resource').filter((e) => /sneakypuff\.(js|wasm|data)$|bare\.(js|wasm)$/.test(e.name));
    steps.files = Math.max(...files.map((e) => e.responseEnd));
    return steps;
  };
  Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
    module = m;
    const start = m.spStart;
    if (!start) return;
    m.spStart = function () {
      const fs = m.FS, sync = fs.syncfs.bind(fs);
      fs.syncfs = (populate, done) => sync(populate, populate === true ? (e) => { window.spSteps.synced = performance.now(); done(e); } : done);
      return start.apply(this, arguments);
    };
  } });
}
const stepNames = [['files', 'files in'], ['main', 'running'], ['synced', 'stores read'], ['services', 'services'],
  ['opened', 'opened'], ['frame', 'frame begun'], ['first', 'first frame'], ['context', 'WebGL context (ms)']];
function printSteps(label, list) {
  const cells = stepNames.filter(([k]) => list.some((x) => x[k] !== undefined))
    .map(([k, name]) => `${name} ${median(list.map((x) => x[k]).filter((v) => v !== undefined)).toFixed(0)}`);
  console.log(`  ${label}, medians (ms from the start of the page's loading): ${cells.join(', ')}`);
}

const server = await serve();
const before = process.env.SP_WEB_BEFORE ? await serve(process.env.SP_WEB_BEFORE) : null;
const browser = await launch();

async function fresh(url, timed = false) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(phone);
  if (timed) await page.evaluateOnNewDocument(timeTheStart);
  await page.goto(url, { waitUntil: 'load' });
  return { page, context };
}

// The first frame of each page, alternating them so the machine's load falls on all alike: a
// first visit (the worker installed after), one straight from the network without a worker
// (?nosw), the bare page; then a second start of each build.
async function firstFrames(sites) {
  const out = sites.map(() => ({ game: [], direct: [], warm: [], asked: new Set() }));
  const bare = [];
  const measure = async (url, into) => {
    const { page, context } = await fresh(url, true);
    await waitFor(page, () => window.spFirstFrame > 0, 60000);
    into.push(await page.evaluate(() => window.spStepsNow()));
    await context.close();
  };
  for (let i = 0; i < runs; ++i) {
    for (const [k, site] of sites.entries()) {
      await measure(site.url, out[k].game);
      await measure(site.url + '?nosw', out[k].direct);
    }
    await measure(server.url + 'bare/', bare);
  }
  // A second start: the same browser profile, everything in the service worker's cache and the
  // pictures made on the first start kept in IndexedDB. What reaches the server meanwhile is
  // counted: only the browser's look for a new service worker should.
  for (let i = 0; i < runs; ++i) {
    for (const [k, site] of sites.entries()) {
      const { page, context } = await fresh(site.url);
      await waitFor(page, () => window.spFirstFrame > 0 && !!navigator.serviceWorker.controller, 60000);
      await sleep(3000);  // the first start's pictures reach IndexedDB
      const again = await context.newPage();
      await again.emulate(phone);
      await again.evaluateOnNewDocument(timeTheStart);
      await page.close();
      site.stats.files = {};
      await again.goto(site.url, { waitUntil: 'load' });
      await waitFor(again, () => window.spFirstFrame > 0, 60000);
      out[k].warm.push(await again.evaluate(() => window.spStepsNow()));
      await sleep(1000);
      Object.keys(site.stats.files).forEach((f) => out[k].asked.add(f));
      await context.close();
    }
  }
  const b = median(bare.map((x) => x.first));
  const list = (a) => a.map((x) => x.first.toFixed(0)).join(' ');
  console.log(`first frame, bare SDL2 page: median ${b.toFixed(0)} ms [${list(bare)}]`);
  printSteps('bare page', bare);
  for (const [k, site] of sites.entries()) {
    const o = out[k], g = median(o.game.map((x) => x.first)), d = median(o.direct.map((x) => x.first));
    const w = median(o.warm.map((x) => x.first));
    console.log(`${site.label}:`);
    console.log(`  first visit: median ${g.toFixed(0)} ms [${list(o.game)}], ${(g / b).toFixed(2)} x the bare page`);
    printSteps('first visit', o.game);
    console.log(`  first visit straight from the network (?nosw): median ${d.toFixed(0)} ms [${list(o.direct)}], ${(d / b).toFixed(2)} x`);
    printSteps('?nosw', o.direct);
    console.log(`  second start: median ${w.toFixed(0)} ms [${list(o.warm)}], ${(w / b).toFixed(2)} x the bare page; ` +
                `asked of the server: ${[...o.asked].join(', ') || 'nothing'}`);
    printSteps('second start', o.warm);
  }
}

// V8 compiles a WebAssembly function when it is first called (Liftoff, on the calling thread: for
// the start, the page's main thread), so every function a start runs is compiled during it. Its
// trace (--trace-wasm-compilation-times, on the browser's output) says how long each took; the lines that reach us before
// the page's first frame (our clock against the page's) are the start's.
async function compileTimes() {
  const traced = await launch({ jsFlags: '--trace-wasm-compilation-times', dumpio: true });
  let lines = [];
  let rest = '';
  // (The browser's output also goes on to ours: scripts/web-figures leaves the trace's lines out.)
  traced.process().stdout.on('data', (chunk) => {
    const now = Date.now();
    const text = rest + chunk.toString();
    const split = text.split('\n');
    rest = split.pop();
    for (const line of split) lines.push([now, line]);
  });
  const sum = (from, to) => {
    let ms = 0, n = 0, bytes = 0, wrappers = 0;
    for (const [t, line] of lines) {
      if (t < from || t > to) continue;
      const m = /using Liftoff, took (\d+) μs and \d+ bytes; bodysize (\d+)/.exec(line);
      const w = /^Compiled WasmToJS wrapper .*, took (\d+) μs/.exec(line);  // a call from the WebAssembly out to JavaScript
      if (w) wrappers += parseInt(w[1], 10) / 1000;
      if (!m) continue;
      ms += parseInt(m[1], 10) / 1000;
      bytes += parseInt(m[2], 10);
      ++n;
    }
    return { ms, n, bytes, wrappers };
  };
  const rows = { 'first visit': [], '?nosw': [], 'second start': [] };
  const one = async (page, url, into) => {
    lines = [];
    const from = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    await waitFor(page, () => window.spFirstFrame > 0, 60000);
    const at = await page.evaluate(() => performance.timeOrigin + window.spFirstFrame);
    await sleep(300);
    into.push({ ...sum(from, at), first: at - from });
  };
  try {
    for (let i = 0; i < runs; ++i) {
      for (const [label, query] of [['first visit', ''], ['?nosw', '?nosw']]) {
        const context = await traced.createBrowserContext();
        const page = await context.newPage();
        await page.emulate(phone);
        await one(page, server.url + query, rows[label]);
        if (!query) {
          await waitFor(page, () => !!navigator.serviceWorker.controller, 60000);
          await sleep(3000);
          const again = await context.newPage();
          await again.emulate(phone);
          await page.close();
          await one(again, server.url, rows['second start']);
        }
        await context.close();
      }
    }
  } finally {
    await traced.close();
  }
  for (const [label, list] of Object.entries(rows)) {
    const m = (k) => median(list.map((x) => x[k]));
    console.log(`${label}: V8 compiled ${m('n')} functions (${(m('bytes') / 1e6).toFixed(2)} MB of code) as they were first ` +
                `called, ${m('ms').toFixed(1)} ms of it before the first frame [${list.map((x) => x.ms.toFixed(0)).join(' ')}], ` +
                `and its calls out to JavaScript ${m('wrappers').toFixed(1)} ms ` +
                `(first frame at ${m('first').toFixed(0)} ms with the trace on)`);
  }
}

try {
  const only = process.env.FIGURES || '';
  if (only === 'compile') {
    await compileTimes();
  } else {
    if (!only) await downloadAndStorage();
    server.label = 'this build';
    await firstFrames(before ? [Object.assign(before, { label: 'before (SP_WEB_BEFORE)' }), server] : [server]);
    if (!only) await levels();
  }
} finally {
  await browser.close();
  await server.close();
  if (before) await before.close();
}

async function downloadAndStorage() {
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

}

async function levels() {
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
}
