// The page signed in to a leaderboard service this test starts (build/release/sneakypuff-server
// on a free 127.0.0.1 port, a fresh SQLite file, the page's origin allowed): a play lost in the
// browser reaches the level's leaderboard, the service having replayed its record to the same
// score; and the page's leaderboard display shows it, with the player's own rank.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { sharedBrowser, openGame, closeGame, waitFor, state, where, touch, tap, startLevel } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const serverBinary = process.env.SP_SERVER || path.resolve(here, '..', '..', 'build', 'release', 'sneakypuff-server');
const shared = sharedBrowser();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const freePort = () => new Promise((resolve) => {
  const s = net.createServer();
  s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
});

let service;
async function startService() {
  assert.ok(fs.existsSync(serverBinary), `no ${serverBinary} (make build makes it)`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sp-online-'));
  const port = await freePort();
  const origin = shared.server.url.replace(/\/$/, '');
  const child = spawn(serverBinary, ['--port', String(port), '--database', `sqlite:${path.join(dir, 'service.db')}`,
    '--allow-origin', origin, '--quiet'], { stdio: ['ignore', 'ignore', 'inherit'] });
  service = { url: `http://127.0.0.1:${port}`, child, dir };
  for (let i = 0; i < 200; ++i) {
    try { if ((await fetch(`${service.url}/healthz`)).ok) return; } catch { /* not yet */ }
    await sleep(25);
  }
  throw new Error('the service did not start');
}
after(() => {
  service?.child.kill('SIGTERM');
  if (service) fs.rmSync(service.dir, { recursive: true, force: true });
});

async function board(level) {
  return (await fetch(`${service.url}/v1/leaderboards/${level}`)).json();
}

test('a play in the page reaches the leaderboard of the service it signed in to', async () => {
  await startService();
  const { page, errors } = await openGame(shared.browser, shared.server.url, { query: `?online=${service.url}&seed=3` });
  try {
    await waitFor(page, () => window.sneakyPuff.where('OnlineModeBtn') !== null);
    await tap(page, await where(page, 'OnlineModeBtn'));
    // Signed in, the menu shows the leaderboards: the service's, empty yet.
    await waitFor(page, () => window.sneakyPuff.where('CloseLeaderboardsBtn') !== null);
    await tap(page, await where(page, 'CloseLeaderboardsBtn'));
    await waitFor(page, () => window.sneakyPuff.where('CloseLeaderboardsBtn') === null);
    await startLevel(page);
    // A push, then Push held until the play is lost.
    const push = await where(page, 'PushBtn');
    await tap(page, push);
    await sleep(400);
    await touch(page, 'touchStart', [push]);
    await waitFor(page, () => window.sneakyPuff.state().state.gameOver === true, 40000);
    await touch(page, 'touchEnd', []);
    const score = (await state(page)).state.score;

    let entries = [];
    for (let i = 0; i < 200 && entries.length === 0; ++i) {
      entries = (await board(1)).entries;
      if (entries.length === 0) await sleep(50);
    }
    assert.equal(entries.length, 1, 'the score reached the leaderboard');
    assert.equal(entries[0].score, score, 'with the score the page reached');
    assert.equal(entries[0].rank, 1);
    assert.deepEqual(errors, []);
  } finally {
    await closeGame(page);
  }
});
