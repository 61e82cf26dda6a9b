// The characters the game's font must keep in the page: Latin-1 (what a player's name or a
// translated word most likely needs) and every other character the game's sources hold (its
// captions, lines and labels are all written there). Writes them as pyftsubset's --unicodes-file.
//   node web/app/font_chars.mjs SRC_DIR OUT_FILE
import fs from 'node:fs';
import path from 'node:path';

const [root, out] = process.argv.slice(2);
if (!root || !out) {
  console.error('usage: node font_chars.mjs SRC_DIR OUT_FILE');
  process.exit(2);
}
const found = new Set();
(function walk(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(file);
    else if (/\.(cpp|h)$/.test(entry.name))
      for (const ch of fs.readFileSync(file, 'utf8')) if (ch.codePointAt(0) > 0xff) found.add(ch.codePointAt(0));
  }
})(root);
const hex = (n) => n.toString(16).toUpperCase().padStart(4, '0');
fs.writeFileSync(out, ['U+0020-007E', 'U+00A0-00FF', ...[...found].sort((a, b) => a - b).map((n) => `U+${hex(n)}`)].join('\n') + '\n');
