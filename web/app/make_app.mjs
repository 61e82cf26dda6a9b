// Makes the page an installable app, after the build wrote sneakypuff.js, .wasm, .data and the
// icons into the page's folder: copies the manifest and the page's own scripts there, stamps
// index.html with the build's version and writes the service worker with the hash of every
// file it keeps. The version is a hash of all of it, so any change to any file is a new build.
//   node web/app/make_app.mjs PAGE_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.dirname(here);
const out = process.argv[2];
if (!out) {
  console.error('usage: node make_app.mjs PAGE_DIR');
  process.exit(2);
}
// What the page needs, all of it kept by the service worker (index.html last: it carries the version).
const copied = { 'manifest.webmanifest': here, 'write_ahead.js': here, 'app.js': here };
const built = ['sneakypuff.js', 'sneakypuff.wasm', 'sneakypuff.data', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
for (const [name, from] of Object.entries(copied)) fs.copyFileSync(path.join(from, name), path.join(out, name));

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const files = {};
for (const name of [...Object.keys(copied), ...built]) {
  const file = path.join(out, name);
  if (!fs.existsSync(file)) {
    console.error(`make_app: ${file} is missing`);
    process.exit(1);
  }
  files[name] = sha256(fs.readFileSync(file));
}
const page = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
const worker = fs.readFileSync(path.join(here, 'sw.js'), 'utf8');
const version = sha256(JSON.stringify(files) + page + worker).slice(0, 12);
const stamped = page.replaceAll('@SP_VERSION@', version);
fs.writeFileSync(path.join(out, 'index.html'), stamped);
files['index.html'] = sha256(stamped);
fs.writeFileSync(path.join(out, 'sw.js'), `self.SP_BUILD = ${JSON.stringify({ version, files }, null, 1)};\n${worker}`);
console.log(`The page is build ${version}`);
