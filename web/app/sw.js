// The game's service worker: the page and everything it loads, kept in one cache per build, so
// that the game starts without the network and a running game never changes under its player.
// The build writes `self.SP_BUILD` above this text: its version (a hash of its content) and the
// SHA-256 of every file the page needs.
//
// - Installing fetches every file and checks each against its hash: the .js, .wasm and .data
//   that must match each other are all of this build or the install fails (a server caught in
//   the middle of an upload), and the worker before it goes on serving its own.
// - A new build waits, installed, while any page of the old one is open: it starts at the
//   next launch, or when the page asks it to (the menu's "New version — restart").
// - Activated, it deletes the caches of every other build: its own is complete by then.
'use strict';
var BUILD = self.SP_BUILD;
var PREFIX = 'sneakypuff-';
var CACHE = PREFIX + BUILD.version;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
}

async function fetchChecked(cache, name) {
  if (await cache.match(name)) return;  // checked by an earlier try of this same build
  var response = await fetch(new Request(name, { cache: 'no-store' }));
  if (!response.ok) throw new Error(name + ': ' + response.status);
  var digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== BUILD.files[name]) throw new Error(name + ' on the server is not of build ' + BUILD.version);
  await cache.put(name, response);
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(Object.keys(BUILD.files).map(function (name) { return fetchChecked(cache, name); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf(PREFIX) === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  if (event.data && event.data.type === 'restart') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url), scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return;
  var name = url.pathname.slice(scope.pathname.length);
  if (name === '') name = 'index.html';  // the game's page, whatever its query (?scene=2)
  if (!Object.prototype.hasOwnProperty.call(BUILD.files, name)) return;  // not the game's: the network's
  event.respondWith(caches.open(CACHE).then(function (cache) { return cache.match(name); }).then(function (cached) {
    return cached || fetch(request);
  }));
});
