// Keeps the page for playing offline. Each build names its cache by its
// scope (the folder it serves: one origin may hold several sites, and its
// caches are shared by all of them) and a hash of the files it keeps, and
// knows the SHA-256 of each: a new build fills a cache of its own with its
// own files only, and then only its own scope's older caches go. The build
// fills in its name and the files' sums (web/lib/precache.mjs).
/** @type {ServiceWorkerGlobalScope} */
const worker = /** @type {any} */ (self);
const scope = new URL('./', self.location.href).href;
const PREFIX = `towers ${scope} `;
const CACHE = `${PREFIX}@BUILD@`;
// Each kept file's SHA-256, by its name beside this worker.
const FILES = JSON.parse('@FILES@');
const PAGE = 'index.html';
const address = (name) => new URL(name, scope).href;
const kept = new Set(Object.keys(FILES).map(address));

const hex = (buffer) => Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');

// One kept file from the host, past the browser's HTTP cache (a host may let
// it keep the previous build's files for minutes), refused unless it is this
// build's. Kept as a response of our own: one that followed a redirect
// cannot answer a navigation.
async function fetchChecked(name) {
  const response = await fetch(new Request(address(name), { cache: 'reload' }));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== FILES[name]) {
    throw new Error(`${name} from the host is not this build's`);
  }
  const type = response.headers.get('Content-Type');
  return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
}

// All or nothing: a build whose files cannot all be had does not install,
// and the one before it goes on serving.
async function precache() {
  const names = Object.keys(FILES);
  const responses = await Promise.all(names.map(fetchChecked));
  const cache = await caches.open(CACHE);
  await Promise.all(names.map((name, i) => cache.put(address(name), responses[i])));
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache().then(() => worker.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => worker.clients.claim()),
  );
});

// Cache first, from this build's cache alone: the page plays the same with
// the network gone. The folder itself is the page.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  url.search = '';
  url.hash = '';
  const key = url.href === scope ? address(PAGE) : url.href;
  if (!kept.has(key)) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(key))
      .then((cached) => cached ?? fetch(event.request)),
  );
});
