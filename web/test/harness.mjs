// What every browser check shares: build/web served on 127.0.0.1 (server.mjs), the machine's own
// Chromium, headless, and a page emulating a phone held
// sideways (915 x 412 CSS pixels, touch, 2.625 device pixels to one).
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { before, after } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serve as serveFolder } from '../server.mjs';


const here = path.dirname(fileURLToPath(import.meta.url));
export const pageDir = process.env.SP_WEB_DIR || path.resolve(here, '..', '..', 'build', 'web');
export const serve = (root = pageDir) => serveFolder(root);

// Chromium: SP_CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.SP_CHROMIUM) return process.env.SP_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (scripts/install-deps web installs it; SP_CHROMIUM names another)');
}

// `jsFlags`: V8's own flags for the pages, `dumpio`: the browser's output on browser.process()
// (a figure that asks V8 what it does).
export async function launch({ jsFlags = '', dumpio = false } = {}) {
  const args = ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--autoplay-policy=user-gesture-required', '--disable-renderer-backgrounding',
    '--disable-background-timer-throttling', '--disable-backgrounding-occluded-windows'];
  // Chromium's sandbox refuses to start as root; a player's own account keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  if (jsFlags) args.push(`--js-flags=${jsFlags}`);
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'sp-chromium-'));
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir, dumpio });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); fs.rmSync(userDataDir, { recursive: true, force: true }); };
  return browser;
}

// One server and one browser for a file's tests: `.server` and `.browser`, there from before the
// first test until after the last.
export function sharedBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

export const phone = {
  viewport: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
};

// A phone's page on the game; errors in its console are kept in `errors`. Close it with
// closeGame.
// Each in a browser context of its own: its stores (IndexedDB) start empty, whatever ran before.
// `before`: a function run in the page before any of its own scripts.
export async function openGame(browser, url, { query = '', before = null } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(phone);
  if (before) await page.evaluateOnNewDocument(before);
  const errors = [];
  const logs = [];
  page.on('console', (m) => {
    logs.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url + query, { waitUntil: 'load' });
  await waitFor(page, () => window.sneakyPuff && window.sneakyPuff.started && window.spFirstFrame > 0, 30000);
  return { page, errors, logs };
}

// Waits for a condition in the page (wall-clock limit only against a hang).
// On a time-out it says what it waited for and where the game was.
export async function waitFor(page, fn, timeout = 20000, ...args) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, ...args);
  } catch (e) {
    let where = '';
    try { where = JSON.stringify(await page.evaluate(() => window.sneakyPuff.state().state)).slice(0, 400); } catch { /* none */ }
    throw new Error(`${e.message}: waiting for ${fn.toString().slice(0, 200)} (${args.join(', ')}); the game: ${where}`);
  }
}

export async function state(page) { return page.evaluate(() => window.sneakyPuff.state()); }
export async function where(page, name) { return page.evaluate((n) => window.sneakyPuff.where(n), name); }

// Fingers through the DevTools protocol, as a phone's touch screen sends them.
// One protocol session a page: the touch screen's state lives in it.
const sessions = new WeakMap();
export async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
export async function tap(page, p) {
  await touch(page, 'touchStart', [p]);
  await touch(page, 'touchEnd', []);
}

// A touch event made in the page itself, for what the protocol's touch screen cannot send: one
// finger lifted while another stays down (it holds that release back until the last finger
// lifts). `changed` are the fingers that went down or up; `down` all those on the glass after.
export async function fingerEvent(page, type, changed, down) {
  await page.evaluate((type, changed, down) => {
    const canvas = document.getElementById('canvas');
    const make = (p) => new Touch({ identifier: p.id, target: canvas, clientX: p.x, clientY: p.y, radiusX: 4, radiusY: 4, force: 1 });
    canvas.dispatchEvent(new TouchEvent(type, {
      bubbles: true, cancelable: true, composed: true,
      changedTouches: changed.map(make), touches: down.map(make), targetTouches: down.map(make),
    }));
  }, type, changed, down);
}

// From the menu into level 1 with a tap on Start; returns when its controls are on screen.
export async function startLevel(page) {
  await waitFor(page, () => window.sneakyPuff.where('StartBtn') !== null);
  await tap(page, await where(page, 'StartBtn'));
  await waitFor(page, () => window.sneakyPuff.state().state.scene === 'Level1', 20000);
  await waitFor(page, () => window.sneakyPuff.where('PushBtn') && window.sneakyPuff.where('HoldBtn'), 20000);
}

// Waits until the level's time has reached `t` seconds (its own clock, read from the hook).
export async function untilLevelTime(page, t) {
  await waitFor(page, (t) => window.sneakyPuff.state().state.scaledTime >= t, 20000, t);
}

export async function closeGame(page) {
  const context = page.browserContext();
  await page.close();
  // Closing its last page may have taken the context with it already.
  await context.close().catch(() => {});
}

// `body` on a fresh page of the game (openGame's options), closed after however it ends; no error
// may reach the page's console meanwhile.
export async function onFreshGame(browser, url, body, options = {}) {
  const { page, errors } = await openGame(browser, url, options);
  try {
    await body(page);
    assert.deepEqual(errors, []);
  } finally {
    await closeGame(page);
  }
}
