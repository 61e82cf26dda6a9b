// The page's server (server.mjs) run as `node web/server.mjs FOLDER 0`, in a process of its own so
// that a request that would end it shows: every fault of a request is a 4xx or 5xx answer and the
// server goes on; only regular files whose real path is inside the folder are served. Needs node
// alone (ctest runs it).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const server = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'server.mjs');
let work, root, child, port;

// One raw request: what a client can send that a URL parser would not make.
function raw(target, timeoutMs = 5000) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    let text = '';
    const timer = setTimeout(() => { socket.destroy(); reject(new Error(`no answer to ${target}`)); }, timeoutMs);
    socket.on('connect', () => socket.write(`GET ${target} HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n`));
    socket.on('data', (d) => { text += d; });
    socket.on('error', (e) => { clearTimeout(timer); reject(e); });
    socket.on('close', () => {
      clearTimeout(timer);
      const status = Number((text.match(/^HTTP\/1\.[01] (\d+)/) || [])[1]);
      resolve({ status, body: text.slice(text.indexOf('\r\n\r\n') + 4) });
    });
  });
}

const alive = async () => assert.equal((await raw('/')).status, 200, 'the server still answers');

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'sp-server-'));
  root = path.join(work, 'site');
  fs.mkdirSync(path.join(root, 'sub', 'index.html'), { recursive: true });  // a folder where a page would be
  fs.writeFileSync(path.join(root, 'index.html'), '<p>page</p>');
  fs.writeFileSync(path.join(root, 'game.js'), 'ok');
  fs.writeFileSync(path.join(work, 'secret.txt'), 'outside');
  fs.symlinkSync(path.join(work, 'secret.txt'), path.join(root, 'secret-link.txt'));
  fs.symlinkSync(work, path.join(root, 'up'));
  fs.symlinkSync(path.join(root, 'game.js'), path.join(root, 'alias.js'));  // inside: served
  execFileSync('mkfifo', [path.join(root, 'pipe.js')]);
  fs.writeFileSync(path.join(root, 'locked.js'), 'locked');
  fs.chmodSync(path.join(root, 'locked.js'), 0);
  child = spawn(process.execPath, [server, root, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  port = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const found = out.match(/127\.0\.0\.1:(\d+)/);
      if (found) resolve(Number(found[1]));
    });
    child.on('exit', (code) => reject(new Error(`the server ended at start (${code})`)));
  });
});

after(() => {
  child?.kill();
  fs.rmSync(work, { recursive: true, force: true });
});

test('serves the page and the files inside its folder, a link inside it too', async () => {
  assert.equal((await raw('/')).body, '<p>page</p>');
  assert.equal((await raw('/game.js')).body, 'ok');
  assert.equal((await raw('/alias.js')).body, 'ok');
  assert.equal((await raw('/nothing.js')).status, 404);
});

test('a request target no URL parser takes is a 400, and the server goes on', async () => {
  assert.equal((await raw('http://[/')).status, 400);
  assert.equal((await raw('/%E0%A4%A')).status, 400);  // a broken escape
  assert.equal((await raw('/a%00b')).status, 400);     // a NUL in the path
  await alive();
});

test('a link to outside the folder serves nothing from there', async () => {
  for (const target of ['/secret-link.txt', '/up/secret.txt', '/up/']) {
    const answer = await raw(target);
    assert.equal(answer.status, 403, target);
    assert.doesNotMatch(answer.body, /outside/);
  }
  assert.equal((await raw('/../secret.txt')).status, 404);  // dots stay inside
  await alive();
});

test('a FIFO, a folder where a file should be and an unreadable file are answered, never waited on', async () => {
  assert.equal((await raw('/pipe.js')).status, 404);
  assert.equal((await raw('/sub/')).status, 404);
  // Root reads every file whatever its mode; anyone else is refused this one.
  assert.equal((await raw('/locked.js')).status, process.getuid?.() === 0 ? 200 : 403);
  await alive();
});
