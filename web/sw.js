// The service worker: keeps the whole build in the browser's cache, so the game starts with no
// network. The build folder's files are listed (with a version that changes with their contents)
// by web/stage.mjs, which writes them over the placeholder below.
const VERSION = '@VERSION@';
const FILES = ['./'].concat(@FILES@);
const CACHE = 'suds-shop-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

// A new build's cache replaces the old ones once it is complete.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('suds-shop-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cache first (it holds exactly this build); the network only for what it lacks.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
