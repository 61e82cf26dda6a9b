// A static server for the page, on 127.0.0.1 only, sending files gzip-compressed as a web host
// would (and counting the bytes, for the download figure). `node web/server.mjs [folder] [port]`
// serves build/web/ until stopped (make serve-web).
import http from 'node:http';
import fs from 'node:fs';
import fsp from 'node:fs/promises';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const gzip = promisify(zlib.gzip);

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// What a request's fault answers: the file is missing, unreadable or not ours to send.
function failureStatus(error) {
  if (error && (error.code === 'ENOENT' || error.code === 'ENOTDIR' || error.code === 'ELOOP')) return 404;
  if (error && (error.code === 'EACCES' || error.code === 'EPERM')) return 403;
  if (error && String(error.code).startsWith('ERR_INVALID_ARG')) return 400;  // a NUL in the path
  return 500;
}

// The file a request names, as an open handle, or a status: only a regular file whose real path
// (links followed) lies inside the root is served; a folder serves its index.html. Opened without
// blocking, so a FIFO or a device in the folder cannot hold the server, and checked on the handle
// itself, so nothing can be swapped in between the check and the read.
async function openInside(realRoot, file) {
  let real;
  try {
    real = await fsp.realpath(file);
  } catch (error) {
    return failureStatus(error);
  }
  if (real !== realRoot && !real.startsWith(realRoot + path.sep)) return 403;
  const handle = await fsp.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  try {
    const info = await handle.stat();
    if (info.isDirectory()) {
      await handle.close();
      return openInside(realRoot, path.join(real, 'index.html'));
    }
    if (!info.isFile()) {
      await handle.close();
      return 404;
    }
    return { handle, real, mtime: info.mtimeMs };
  } catch (error) {
    await handle.close();
    throw error;
  }
}

// Serves a folder on 127.0.0.1 at a free port; counts the bytes it sends (compressed). Whatever a
// request does wrong is answered with a 4xx or 5xx; the server itself goes on.
export async function serve(folder, wanted = 0) {
  const root = path.resolve(folder);
  const realRoot = await fsp.realpath(root);
  const stats = { bytes: 0, files: {} };
  const packed = new Map();  // real file -> [mtime, gzip]: each file is compressed once
  const answer = async (req, res) => {
    let url, file;
    try {
      url = new URL(req.url, 'http://127.0.0.1');
      file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    } catch {
      return [400];
    }
    if (file !== root && !file.startsWith(root + path.sep)) return [403];
    let opened;
    try {
      opened = await openInside(realRoot, file);
    } catch (error) {
      return [failureStatus(error)];
    }
    if (typeof opened === 'number') return [opened];
    let body;
    try {
      body = await opened.handle.readFile();
    } catch (error) {
      return [failureStatus(error)];
    } finally {
      await opened.handle.close();
    }
    const headers = { 'Content-Type': types[path.extname(opened.real)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const known = packed.get(opened.real);
      if (!known || known[0] !== opened.mtime) packed.set(opened.real, [opened.mtime, await gzip(body, { level: 6 })]);
      body = packed.get(opened.real)[1];
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    stats.bytes += body.length;
    stats.files[url.pathname] = body.length;
    return [200, headers, body];
  };
  const server = http.createServer((req, res) => {
    answer(req, res)
      .catch(() => [500])
      .then(([status, headers, body]) => {
        if (res.headersSent) { res.destroy(); return; }
        res.writeHead(status, headers);
        res.end(body);
      })
      .catch(() => res.destroy());
  });
  await new Promise((resolve) => server.listen(wanted, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, port, stats, close: () => new Promise((r) => server.close(r)) };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const root = path.resolve(process.argv[2] || path.join(here, '..', 'build', 'web'));
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`No page in ${root}: make web builds it`);
    process.exit(1);
  }
  const port = parseInt(process.argv[3] || process.env.PORT || '8080', 10);
  const s = await serve(root, port);
  console.log(`Sneaky Puff is served at ${s.url} (this machine only; Ctrl+C stops it)`);
}
