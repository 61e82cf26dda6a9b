// What the app's checks share beyond harness.mjs: pages opened in a browser context the check
// keeps (its service worker, caches and stores live as long as it), a copy of the page's folder
// a check may change (a new build on the server), and the way into a level that reports a score.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { phone, waitFor, where, tap, touch, pageDir } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page served and a browser, for every check of a test file: `env.server`, `env.browser`.
export { sharedBrowser as servedAndLaunched } from './harness.mjs';

// A page of the game in `context`, started; console errors are kept in `errors`.
export async function openIn(context, url, { before = null } = {}) {
  const page = await context.newPage();
  await page.emulate(phone);
  if (before) await page.evaluateOnNewDocument(before);
  const errors = [], logs = [];
  page.on('console', (m) => { logs.push(m.text()); if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url, { waitUntil: 'load' });
  await started(page);
  return { page, errors, logs };
}
export const started = (page) =>
  waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started && window.spFirstFrame > 0, 30000);
// The page is run by its service worker (from the second start on, everything comes from its cache).
export const controlled = (page) => waitFor(page, () => !!navigator.serviceWorker.controller, 30000);

// The app closed and launched again: its page closed, and once the browser has moved its
// service workers on (a new build waiting is activated when no page of the old one is left),
// opened again.
export async function relaunch(context, page, url) {
  const blank = await context.newPage();  // out of the app's scope: watches its workers
  const cdp = await blank.createCDPSession();
  const versions = new Map();
  cdp.on('ServiceWorker.workerVersionUpdated', ({ versions: changed }) => {
    for (const v of changed) versions.set(v.versionId, v.status);
  });
  await cdp.send('ServiceWorker.enable');
  await page.close();
  for (let waited = 0; [...versions.values()].includes('installed') && waited < 20000; waited += 50) await sleep(50);
  await blank.close();
  return openIn(context, url);
}

// A copy of the built page, for a check that changes what the server serves.
export function copyOfPage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sp-page-'));
  fs.cpSync(pageDir, dir, { recursive: true });
  return { dir, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}
// Makes `dir` another build: the game's script changed (as any rebuild changes it), then the
// app made again from it (a new version, a new service worker). `only`: the files to put in
// place, as an upload caught half-way would have them.
export function rebuild(dir, mark, only = null) {
  const staged = only ? fs.mkdtempSync(path.join(os.tmpdir(), 'sp-build-')) : dir;
  if (only) fs.cpSync(dir, staged, { recursive: true });
  fs.appendFileSync(path.join(staged, 'sneakypuff.js'), `\n// ${mark}\n`);
  execFileSync(process.execPath, [path.join(here, '..', 'app', 'make_app.mjs'), staged], { stdio: 'ignore' });
  if (only) {
    for (const name of only) fs.copyFileSync(path.join(staged, name), path.join(dir, name));
    fs.rmSync(staged, { recursive: true, force: true });
  }
}

// From the menu into a play whose loss reports a score: signed in to the local profile (the
// online mode), then Start, which opens the level last played.
export async function startOnlinePlay(page) {
  await waitFor(page, () => window.sneakyPuff.where('OnlineModeBtn'));
  await tap(page, await where(page, 'OnlineModeBtn'));
  await waitFor(page, () => window.sneakyPuff.where('SignInBtn'));
  await tap(page, await where(page, 'SignInBtn'));
  await waitFor(page, () => window.sneakyPuff.where('CloseLeaderboardsBtn'));
  await tap(page, await where(page, 'CloseLeaderboardsBtn'));
  await waitFor(page, () => !window.sneakyPuff.where('CloseLeaderboardsBtn') && window.sneakyPuff.where('StartBtn'));
  await tap(page, await where(page, 'StartBtn'));
  await waitFor(page, () => /^Level/.test(window.sneakyPuff.state().state.scene) && window.sneakyPuff.where('PushBtn'));
}

// In level 4 a push under the supervisor's eyes is soon busted: the play is lost.
export async function bustedInLevel4(page) {
  await waitFor(page, () => window.sneakyPuff.state().state.scene === 'Level4' && window.sneakyPuff.state().state.scaledTime >= 1);
  await touch(page, 'touchStart', [{ ...(await where(page, 'PushBtn')), id: 1 }]);
  await waitFor(page, () => window.sneakyPuff.state().state.gameOver === true);
  await touch(page, 'touchEnd', []);
}
