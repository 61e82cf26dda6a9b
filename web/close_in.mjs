// The close-in after a bust, measured: level 1 (seed 1) in the machine's headless Chromium as a
// phone, pushing while the woman looks until she busts him; the page's own work of every frame
// from the bust until a second after the house advert has come up (the close-in, the Busted
// panel, the advert). Builds given as folders (scripts/web-close-in BASE NEW) are played in
// turn, RUNS times each. Figures only: nothing is asserted here.
import { serve, launch, openGame, closeGame, waitFor, where, touch, startLevel, untilLevelTime } from './test/harness.mjs';

const dirs = process.argv.slice(2);
const runs = parseInt(process.env.RUNS || '5', 10);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[s.length >> 1] : NaN; };

async function once(browser, url) {
  const { page } = await openGame(browser, url, { query: '?seed=1&ratio=2.625' });
  try {
    await startLevel(page);
    await untilLevelTime(page, 2.9);
    await touch(page, 'touchStart', [{ ...(await where(page, 'PushBtn')), id: 1 }]);
    await waitFor(page, () => window.sneakyPuff.state().state.customerWatching === true, 20000);
    await waitFor(page, () => window.sneakyPuff.state().state.gameOver === true, 20000);
    await page.evaluate(() => window.sneakyPuff.frameTimes());  // from the bust on
    const ratio = await page.evaluate(() => window.sneakyPuff.pixelRatio());
    await waitFor(page, () => window.sneakyPuff.where('HouseAdvert') !== null, 20000);
    const closeIn = await page.evaluate(() => window.sneakyPuff.frameTimes());  // and the Busted panel
    const advert = [];
    for (let i = 0; i < 4; ++i) { await sleep(250); advert.push(...await page.evaluate(() => window.sneakyPuff.frameTimes())); }
    await touch(page, 'touchEnd', []);
    return { ratio, ms: [...closeIn, ...advert], closeIn, advert };
  } finally {
    await closeGame(page);
  }
}

const servers = [];
for (const dir of dirs) servers.push(await serve(dir));
const browser = await launch();
const results = dirs.map(() => []);
try {
  for (let r = 0; r < runs; ++r)
    for (let i = 0; i < dirs.length; ++i) results[i].push(await once(browser, servers[i].url));
} finally {
  await browser.close();
  for (const s of servers) await s.close();
}
for (let i = 0; i < dirs.length; ++i) {
  const all = results[i];
  const worst = all.map((x) => Math.max(...x.ms));
  const over = all.map((x) => x.ms.filter((t) => t > 33).length);
  console.log(`${dirs[i]}: ${runs} runs; density at the bust ${all.map((x) => x.ratio).join(' ')}; ` +
              `slowest frame median ${median(worst).toFixed(1)} ms (each: ${worst.map((w) => w.toFixed(0)).join(' ')}); ` +
              `frames over 33 ms median ${median(over)} (each: ${over.join(' ')}); ` +
              `frame work median ${median(all.flatMap((x) => x.ms)).toFixed(1)} ms; ` +
              `slowest before the advert ${all.map((x) => Math.max(...x.closeIn).toFixed(0)).join(' ')}, ` +
              `with it ${all.map((x) => Math.max(...x.advert).toFixed(0)).join(' ')}`);
}
