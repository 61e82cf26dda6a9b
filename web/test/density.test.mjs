// The drawing density's rule (web/density.js), on made-up windows of frame gaps: down a step at a
// time while frames are slow, back up after a while of frames at the display's rate, nothing in
// between, and a step up that proves slow puts the next try off twice as long.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const context = {};
vm.runInNewContext(fs.readFileSync(path.join(here, '..', 'density.js'), 'utf8'), context);
const policy = (device) => context.spDensityPolicy(device);

const windowOf = (gap) => Array.from({ length: 90 }, () => gap);
const kSlow = windowOf(33), kFast = windowOf(16.7), kBetween = windowOf(19);

// Feeds windows of 1.5 s each from `t`; returns the ratios after each and the time after the last.
function play(p, windows, t = 0) {
  const ratios = [];
  for (const w of windows) {
    t += 1500;
    p.decide([...w].sort((a, b) => a - b), t);
    ratios.push(p.ratio);
  }
  return { ratios, t };
}

test('slow frames step the density down to one, fast ones bring it back up a step at a time', () => {
  const p = policy(2.625);
  const down = play(p, [kSlow, kSlow, kSlow, kSlow, kSlow, kSlow]);
  assert.deepEqual(down.ratios, [2.25, 1.875, 1.5, 1.125, 1, 1]);
  const up = play(p, Array(24).fill(kFast), down.t);
  assert.equal(up.ratios.at(-1), 2.625, 'back to the device\'s own density');
  assert.ok(up.ratios.every((r, i) => i === 0 || r - up.ratios[i - 1] <= 0.375 + 1e-9), 'one step at a time');
  assert.ok(up.ratios.filter((r, i) => i > 0 && r !== up.ratios[i - 1]).length === 5);
});

test('between slow and fast the density stays where it is', () => {
  const p = policy(2.625);
  play(p, [kSlow]);
  const { ratios } = play(p, Array(20).fill(kBetween), 1500);
  assert.ok(ratios.every((r) => r === 2.25), JSON.stringify(ratios));
});

test('a step up that turns out slow waits twice as long before the next try', () => {
  const p = policy(2.625);
  let { t } = play(p, [kSlow]);  // 2.25; the next try from 5 s on
  const tries = [];
  for (let round = 0; round < 4; ++round) {
    // Fast at 2.25 until it steps up, then slow at 2.625 at once.
    let waited = 0;
    while (p.ratio === 2.25 && waited < 3600000) { t += 1500; waited += 1500; p.decide(kFast, t); }
    assert.equal(p.ratio, 2.625, 'it never stepped up again');
    tries.push(waited);
    t += 1500;
    p.decide(kSlow, t);
    assert.equal(p.ratio, 2.25);
  }
  assert.ok(tries[1] > tries[0] && tries[2] > tries[1] * 1.5 && tries[3] > tries[2] * 1.5, JSON.stringify(tries));
});
