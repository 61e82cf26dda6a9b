// Sharpness against frame rate (runs inside sneakypuff.js, before the game opens its window). A
// phone has up to three device pixels to a CSS pixel, and drawing every one of them is too much
// for some (an old GPU, a software renderer): while frames come slower than 50 a second the page
// draws fewer, a step at a time down to one per CSS pixel, and tells SDL through a resize. Once
// frames come at the display's own rate again for a while, it steps back up. Between the two
// rates it stays where it is, and a step up that turns out slow puts the next try off twice as
// long, so it does not swing. `?ratio=N` pins the density (tests, figures).
var spDensityPolicy = function (device) {
  var kStep = 0.375, kSlowGap = 20, kFastGap = 18, kFastWindows = 3, kFailedWithin = 10000;
  var p = {
    ratio: device, upWait: 5000, nextUpAt: 0, lastUpAt: -1e9, fastWindows: 0,
    // One window of frame gaps (ms, sorted) at `now`: 'down', 'up' or ''.
    decide: function (gaps, now) {
      var median = gaps[gaps.length >> 1], slowest = gaps[Math.floor(gaps.length * 0.75)];
      if (median > kSlowGap && p.ratio > 1) {
        p.ratio = Math.max(1, Math.round((p.ratio - kStep) * 8) / 8);
        if (now - p.lastUpAt < kFailedWithin) p.upWait = Math.min(p.upWait * 2, 300000);
        p.nextUpAt = now + p.upWait;
        p.fastWindows = 0;
        return 'down';
      }
      if (slowest <= kFastGap && p.ratio < device && now >= p.nextUpAt) {
        if (++p.fastWindows < kFastWindows) return '';
        p.ratio = Math.min(device, Math.round((p.ratio + kStep) * 8) / 8);
        p.lastUpAt = now;
        p.fastWindows = 0;
        return 'up';
      }
      if (slowest > kFastGap) p.fastWindows = 0;
      return '';
    },
  };
  return p;
};

if (typeof window !== 'undefined' && typeof Module !== 'undefined') (function () {
  var device = window.devicePixelRatio || 1;
  var pinned = parseFloat(new URLSearchParams(location.search).get('ratio'));
  var policy = spDensityPolicy(device);
  if (pinned > 0) policy.ratio = Math.max(1, Math.min(device, pinned));
  try {
    Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: function () { return policy.ratio; } });
  } catch (e) { /* a browser that will not let it be read through us: it draws at its own */ }
  Module.spDensity = {
    ratio: function () { return policy.ratio; },
    // Watches the frames from now on (the game has started).
    watch: function () {
      if (pinned > 0) return;
      var gaps = [], last = 0, settleUntil = performance.now() + 2000;  // past the first pictures
      function tick(t) {
        if (document.hidden) { last = 0; gaps = []; }
        else if (last && t > settleUntil) gaps.push(t - last);
        last = t;
        if (gaps.length >= 90) {
          gaps.sort(function (a, b) { return a - b; });
          if (policy.decide(gaps, t)) {
            window.dispatchEvent(new Event('resize'));
            settleUntil = t + 3000;  // the new size's first frames make its pictures afresh
          }
          gaps = [];
        }
        requestAnimationFrame(tick);
      }
      requestAnimationFrame(tick);
    },
  };
})();
