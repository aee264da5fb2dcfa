"use strict";
// Keeps the page's files, so that after one visit it opens without the
// network. Online, every file comes from the server (asked to confirm what
// the browser's HTTP cache holds), so a new version or a hand-edited page
// shows at once; the kept copy serves only when the server cannot be
// reached. The cache's name changes with the files (filled in when the
// page is put together) and carries the folder, since every folder of a
// server shares one set of caches: a worker drops only its own old ones.
const VERSION = "@VERSION@";
const PREFIX = "kernflug " + self.registration.scope + " ";
const CACHE = PREFIX + VERSION;
// A JSON list of names, relative to the worker's folder.
const FILES = JSON.parse('@FILES@').map(function (f) { return new URL(f, self.registration.scope).href; });
// A server that neither answers nor refuses: after this, the kept copy.
const NETWORK_WAIT_MS = 4000;

function keyOf(url) {
  const u = new URL(url);
  u.search = "";
  u.hash = "";
  return u.href;
}

self.addEventListener("install", function (event) {
  // "reload": what the server has now, not what the HTTP cache kept.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: "reload" }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    // Ours of an older version, and the ones older workers named without
    // their folder.
    return Promise.all(names.filter(function (n) {
      return n !== CACHE && (n.indexOf(PREFIX) === 0 || /^kernflug-[0-9a-f]{16}$/.test(n));
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

function fromNetwork(request) {
  const key = keyOf(request.url);
  // A request of the page's own navigation cannot be copied with other
  // settings; its address can.
  return fetch(request.mode === "navigate" ? request.url : request, { cache: "no-cache" }).then(function (response) {
    if (response.ok && FILES.indexOf(key) >= 0) {
      const copy = response.clone();
      caches.open(CACHE).then(function (cache) { return cache.put(key, copy); }).catch(function () {});
    }
    return response;
  });
}

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET" || keyOf(request.url).indexOf(self.registration.scope) !== 0) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(keyOf(request.url)).then(function (kept) {
      const network = fromNetwork(request);
      if (!kept) return network;
      return new Promise(function (resolve) {
        const timer = setTimeout(function () { resolve(kept); }, NETWORK_WAIT_MS);
        network.then(function (response) {
          clearTimeout(timer);
          resolve(response.ok ? response : kept);
        }, function () {
          clearTimeout(timer);
          resolve(kept);
        });
      });
    });
  }));
});
