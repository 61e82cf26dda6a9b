// The page's side of the safe area: the browser's env(safe-area-inset-*) (a notch, rounded
// corners, a gesture bar; 0 where there are none), read through a hidden element that pads
// itself by them.
mergeInto(LibraryManager.library, {
  $spSafeArea: { probe: null },
  // Writes the insets (left, right, top, bottom; CSS pixels) to the four doubles at `out`.
  sp_safe_area__deps: ['$spSafeArea'],
  sp_safe_area: function (out) {
    if (!spSafeArea.probe) {
      var probe = document.createElement('div');
      probe.setAttribute('aria-hidden', 'true');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding-left:env(safe-area-inset-left,0px);padding-right:env(safe-area-inset-right,0px);' +
        'padding-top:env(safe-area-inset-top,0px);padding-bottom:env(safe-area-inset-bottom,0px)';
      document.body.appendChild(probe);
      spSafeArea.probe = probe;
    }
    var style = getComputedStyle(spSafeArea.probe);
    [style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom].forEach(function (v, i) {
      HEAPF64[(out >> 3) + i] = parseFloat(v) || 0;
    });
  },
});
