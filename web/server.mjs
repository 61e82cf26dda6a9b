// A static server for the page, on 127.0.0.1 only, sending files gzip-compressed as a web host
// would (and counting the bytes, for the download figure). `node web/server.mjs [folder] [port]`
// serves build/web/ until stopped (make serve-web).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.svg': 'image/svg+xml',
};

// Serves a folder on 127.0.0.1 at a free port; counts the bytes it sends (compressed).
export async function serve(folder, wanted = 0) {
  const root = path.resolve(folder);
  const stats = { bytes: 0, files: {} };
  const packed = new Map();  // file -> [mtime, gzip]: each file is compressed once
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file;
    try { file = path.normalize(path.join(root, decodeURIComponent(url.pathname))); } catch { file = ''; }
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    let body = fs.readFileSync(file);
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const mtime = fs.statSync(file).mtimeMs;
      if (!packed.has(file) || packed.get(file)[0] !== mtime) packed.set(file, [mtime, zlib.gzipSync(body, { level: 6 })]);
      body = packed.get(file)[1];
      headers['Content-Encoding'] = 'gzip';
    }
    stats.bytes += body.length;
    stats.files[url.pathname] = body.length;
    res.writeHead(200, headers);
    res.end(body);
  });
  await new Promise((resolve) => server.listen(wanted, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, stats, close: () => new Promise((r) => server.close(r)) };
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
