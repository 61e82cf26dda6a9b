// The stores' write-ahead in the page. The copy of the stores' folder to IndexedDB is
// asynchronous and takes a tenth of a second or more; a page reloaded or closed meanwhile would
// lose the write, though the game went on as if it were saved. So, in the very frame a store's
// files change, their bytes also go to localStorage, which the browser keeps synchronously; at
// the next start they are laid back over what IndexedDB had, and the copy is dropped once
// IndexedDB holds a sync made after it. Only the stores' own files (a database and its SQLite
// log or journal) are kept; SQLite rebuilds the shared-memory index (-shm) itself.
(function () {
  'use strict';
  var KEY = 'sneakypuff-stores-ahead';
  var storeFile = /\.db(-wal|-journal)?$/;
  var written = 0, warned = false;

  function toBase64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function fromBase64(text) {
    var s = atob(text), bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }
  function storage() {
    try { return window.localStorage; } catch (e) { return null; }  // refused outright
  }

  window.spWriteAhead = {
    // The stores' files in `dir` and what a frame's look compares: name, size and time of each.
    files: function (FS, dir) {
      return FS.readdir(dir).filter(function (n) { return storeFile.test(n); }).sort();
    },
    signature: function (FS, dir, names) {
      return names.map(function (n) {
        var st = FS.stat(dir + '/' + n);
        return n + ':' + st.size + ':' + st.mtime.getTime();
      }).join(';');
    },
    // Keeps the stores' files as they are now; returns the copy's number (0: none could be kept).
    keep: function (FS, dir, names) {
      var ls = storage();
      if (!ls) return 0;
      var files = {};
      names.forEach(function (n) { files[n] = toBase64(FS.readFile(dir + '/' + n)); });
      try {
        ls.setItem(KEY, JSON.stringify({ n: ++written, files: files }));
        return written;
      } catch (e) {
        // Full or refused: no copy at all rather than an older one laid over newer stores.
        try { ls.removeItem(KEY); } catch (e2) { /* nothing kept either way */ }
        if (!warned) {
          warned = true;
          console.warn('Sneaky Puff: the page cannot keep a copy of its stores (' + e + '); a write is safe once IndexedDB has it');
        }
        return 0;
      }
    },
    // IndexedDB has a sync that began after copy `n` was kept: the copy is no longer needed.
    synced: function (n) {
      var ls = storage();
      if (!ls || !n || n !== written) return;
      try { ls.removeItem(KEY); } catch (e) { /* it is only laid over the same bytes next time */ }
    },
    // At start, after IndexedDB was read back: lays the last copy over the folder. True if it did.
    replay: function (FS, dir) {
      var ls = storage(), saved = null;
      try { saved = ls && JSON.parse(ls.getItem(KEY) || 'null'); } catch (e) { saved = null; }
      if (!saved || !saved.files) return false;
      FS.readdir(dir).forEach(function (n) {
        // A log the copy does not have was not there when it was taken; an index is SQLite's to rebuild.
        if ((/\.db-(wal|journal)$/.test(n) && !(n in saved.files)) || /\.db-shm$/.test(n)) FS.unlink(dir + '/' + n);
      });
      Object.keys(saved.files).forEach(function (n) {
        if (storeFile.test(n) && n.indexOf('/') < 0) FS.writeFile(dir + '/' + n, fromBase64(saved.files[n]));
      });
      return true;
    }
  };
})();
