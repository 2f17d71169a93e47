// The page's service worker: keeps the page's files under a cache named for
// the build, so that the page opens and runs without the network, and a
// new build (a new name here) replaces the old cache.
"use strict";

const CACHE = "vellumark-@BUILD@";
const FILES = ["./", "page.css", "vellumark.js", "vellumark.wasm", "manifest.webmanifest"];

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      // On the first visit the page has just fetched its files: they come
      // from the browser's own cache, not again over the network. A new
      // build's files are asked for afresh.
      const update = (await caches.keys()).some((key) => key.startsWith("vellumark-"));
      const cache = await caches.open(CACHE);
      await cache.addAll(FILES.map((file) => new Request(file, { cache: update ? "no-cache" : "force-cache" })));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const key of await caches.keys())
        if (key.startsWith("vellumark-") && key !== CACHE) await caches.delete(key);
      await self.clients.claim();
    })(),
  );
});

// The kept files first; anything else from the network. The recording
// reader is not part of the first visit: it is kept once it is fetched.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const page = new URL(request.url).pathname.endsWith("/index.html");
  event.respondWith(
    caches.open(CACHE).then(
      async (cache) =>
        (await cache.match(page ? "./" : request, { ignoreSearch: true })) ||
        fetch(request).then((answer) => {
          if (answer.ok && request.url.includes("/vellumark-reader.wasm")) cache.put(request, answer.clone());
          return answer;
        }),
    ),
  );
});
