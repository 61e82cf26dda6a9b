// The page as an app on the phone: it starts the game from the service worker's cache (offline
// too), offers a new build at the menu only, keeps the screen on while a level is played, asks
// that its stores be kept, and holds the phone sideways where the browser lets it. The game says
// where it is through Module.spPlayState (web/main.cpp): 0 the menu, 1 a level being played,
// 2 a level paused, ended or in a tutorial.
(function () {
  'use strict';
  var hook = window.sneakyPuff;
  var meta = document.querySelector('meta[name="sp-version"]');
  hook.version = meta ? meta.content : '';
  hook.playState = -1;
  hook.update = 'none';  // 'ready' once a new build is installed and waiting
  hook.wakeLock = false;

  // ---- Starting: from the cache of the page's own build ----
  // A first visit installs the service worker before the game is loaded, so the game's files
  // come down once (the worker's) and the page runs from the very cache it will start from
  // offline. A browser without service workers, or one that fails to install, loads from the network.
  var loaded = false;
  function loadGame() {
    if (loaded) return;
    loaded = true;
    var script = document.createElement('script');
    script.src = 'sneakypuff.js';
    script.async = true;
    document.body.appendChild(script);
  }
  // Installed on a first visit: this page came from the network, the worker's files from its
  // own fetch. Of one build, the game loads from the cache; else (the host changed between the
  // two) the page is loaded again, from the cache, so that it and the game are one build.
  function firstInstall() {
    caches.has('sneakypuff-' + hook.version).then(function (same) {
      if (same) loadGame(); else location.reload();
    }, loadGame);
  }
  var sw = navigator.serviceWorker;
  // ?nosw: straight from the network, no worker (the first-visit figure's baseline).
  var usable = sw && window.isSecureContext && !/[?&]nosw\b/.test(location.search);
  if (!usable) {
    loadGame();
  } else {
    if (sw.controller) loadGame();
    else sw.addEventListener('controllerchange', firstInstall, { once: true });
    sw.register('sw.js').then(function (registration) {
      hook.registration = registration;
      watchForUpdate(registration);
      var installing = registration.installing || registration.waiting;
      if (!sw.controller && installing) {
        installing.addEventListener('statechange', function () {
          if (installing.state === 'redundant') loadGame();  // the install failed
        });
      } else if (!sw.controller && !installing) {
        loadGame();
      }
    }).catch(function (e) {
      console.warn('Sneaky Puff: no offline play (' + e + ')');
      loadGame();
    });
  }

  // ---- A new build: installed in the background, started at the next launch or from the menu ----
  var restart = document.createElement('button');
  restart.id = 'sp-update';
  restart.type = 'button';
  restart.textContent = 'New version \u2014 restart';
  restart.hidden = true;
  document.body.appendChild(restart);
  var waiting = null;
  function showRestart() { restart.hidden = !(waiting && hook.playState === 0); }
  function ready(worker) {
    if (!sw.controller) return;  // the first install: it is the version running already
    waiting = worker;
    hook.update = 'ready';
    showRestart();
  }
  function watchForUpdate(registration) {
    if (registration.waiting) ready(registration.waiting);
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function () {
        hook.lastInstall = worker.state;
        if (worker.state === 'installed') ready(worker);
      });
    });
  }
  // A tap's touchend (the page drops the mouse events a browser makes up after a touch), or a click.
  var restarting = false;
  function restartNow(e) {
    if (e.cancelable) e.preventDefault();
    if (!waiting || hook.playState !== 0 || restarting) return;
    restarting = true;
    sw.addEventListener('controllerchange', function () { location.reload(); }, { once: true });
    waiting.postMessage({ type: 'restart' });
  }
  restart.addEventListener('touchend', restartNow);
  restart.addEventListener('click', restartNow);
  // The browser looks for a new build at each start; a game left open for hours looks too.
  hook.checkForUpdate = function () { return hook.registration ? hook.registration.update() : Promise.resolve(); };
  setInterval(function () { if (!document.hidden) hook.checkForUpdate().catch(function () {}); }, 3600 * 1000);

  // ---- The screen stays on while a level is played ----
  // Taken once play has gone on for a moment: leaving a pause for the menu runs a frame or two
  // of the level on its way out.
  var lock = null, asking = false, since = 0;
  function keepScreenOn() {
    var want = hook.playState === 1 && !document.hidden;
    if (!('wakeLock' in navigator)) return;
    if (want && !lock && !asking && performance.now() - since < 200) {
      setTimeout(keepScreenOn, 220 - (performance.now() - since));
    } else if (want && !lock && !asking) {
      asking = true;
      navigator.wakeLock.request('screen').then(function (l) {
        asking = false;
        lock = l;
        hook.wakeLock = true;
        l.addEventListener('release', function () {
          if (lock === l) { lock = null; hook.wakeLock = false; }
        });
        keepScreenOn();  // the state may have moved on meanwhile
      }, function () { asking = false; });
    } else if (!want && lock) {
      var l = lock;
      lock = null;
      hook.wakeLock = false;
      l.release().catch(function () {});
    }
  }
  // Hidden, the browser lets the lock go itself. Back, the game's first frames take the pause it
  // queued on hiding: the lock is only looked at after them.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) return keepScreenOn();
    requestAnimationFrame(function () { requestAnimationFrame(keepScreenOn); });
  });

  // ---- Progress the browser keeps ----
  // Asked when the first play ends: then there is a score to lose, and a browser that asks the
  // player (Firefox does) asks over the game-over panel, not under a thumb holding Push.
  var askedToKeep = false;
  function askToKeep() {
    if (askedToKeep || !navigator.storage || !navigator.storage.persist) return;
    askedToKeep = true;
    hook.persistAsked = true;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      hook.persistGranted = granted;
      if (!granted) console.log('Sneaky Puff: the browser did not promise to keep the game\'s progress; it may clear it when the phone runs short of space');
    }, function () { hook.persistGranted = false; });
  }

  // ---- Held sideways ----
  // Upright, a phone would letterbox the game to a strip and Push and Hold to smaller than a
  // thumb: such a screen is asked to turn (and the level pauses). A tablet upright keeps them
  // big enough, and plays. The controls' size follows the game's canvas (renderer.h): as high
  // as 1080 and 16:9 to 21:9 wide, or 1920 wide and up to 4:3 high, letterboxed past those.
  var kControl = 280, kThumb = 80;  // Push's size on the canvas; CSS pixels a thumb needs
  hook.controlSize = function (w, h) {
    var aspect = w / h, cw, ch;
    if (aspect >= 16 / 9) { cw = 1080 * Math.min(aspect, 21 / 9); ch = 1080; } else { cw = 1920; ch = 1920 / Math.max(aspect, 4 / 3); }
    return kControl * Math.min(w / cw, h / ch);
  };
  var turn = document.getElementById('turn');
  function checkUpright() {
    var w = window.innerWidth, h = window.innerHeight;
    var tooSmall = h > w && hook.controlSize(w, h) < kThumb;
    if (turn) turn.classList.toggle('shown', tooSmall);
    hook.turnShown = tooSmall;
    if (tooSmall && hook.started) Module._sp_web_pause();
  }
  window.addEventListener('resize', checkUpright);
  checkUpright();
  function lockSideways() {
    if (!screen.orientation || !screen.orientation.lock) return;
    var installed = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (document.fullscreenElement || installed) screen.orientation.lock('landscape').catch(function () { /* not here */ });
  }
  document.addEventListener('fullscreenchange', lockSideways);
  lockSideways();

  // ---- Where the game is ----
  Module.spPlayState = function (state) {
    var before = hook.playState;
    hook.playState = state;
    since = performance.now();
    if (before === -1) checkUpright();
    keepScreenOn();
    showRestart();
  };
  // The end of a play shows after its bust or blow-out has run: looked at while play is stopped.
  setInterval(function () {
    if (hook.playState === 2 && !askedToKeep && hook.state().state.gameOver) askToKeep();
  }, 500);
})();
