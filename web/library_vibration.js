// The page's side of the vibrator (local::BrowserVibrator): the Vibration API, and the repeat it
// does not have. A browser without navigator.vibrate, or one that has not yet seen a gesture
// (it would refuse, and say so in the console), feels nothing and hears nothing of it.
mergeInto(LibraryManager.library, {
  $spVibration: { timer: 0 },
  sp_vibration_available__deps: [],
  sp_vibration_available: function () {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
  },
  // `once` (doubles, vibrate first), then `again` over and over until cancelled (none: once only).
  sp_vibrate__deps: ['$spVibration'],
  sp_vibrate: function (once, onceCount, again, againCount) {
    var read = function (p, n) {
      var a = [];
      for (var i = 0; i < n; ++i) a.push(HEAPF64[(p >> 3) + i]);
      return a;
    };
    var first = read(once, onceCount), rest = read(again, againCount);
    clearTimeout(spVibration.timer);
    spVibration.timer = 0;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    var length = function (a) { return a.reduce(function (s, x) { return s + x; }, 0); };
    var play = function (pattern) {
      navigator.vibrate(pattern);
      if (rest.length && length(rest) > 0) spVibration.timer = setTimeout(function () { play(rest); }, length(pattern));
    };
    play(first);
  },
  sp_vibration_cancel__deps: ['$spVibration'],
  sp_vibration_cancel: function () {
    clearTimeout(spVibration.timer);
    spVibration.timer = 0;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(0);
  },
});
