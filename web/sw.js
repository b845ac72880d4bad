// Keeps the whole build in the browser's cache, so the game starts with no network once it has
// loaded. The cache is named after the build's contents: a new build installs beside the old
// one and replaces it when it takes over, and files of two builds never mix.
//
// The page fetches the program's files itself and, on a first visit, puts them into this same
// cache: the worker then only keeps the page around them, so nothing is downloaded twice. When
// a new build's worker installs beside an old one, the page running is the old build, so the
// worker fetches the new build's files itself.
'use strict';

const CACHE = '@CACHE@';
const SHELL = @SHELL@;
const PROGRAM = @PROGRAM@;

// On a first visit what the page has just fetched is most likely still in the browser's HTTP
// cache; a new build's worker asks the server, so that no file of the old build comes back.
function shellFile(url, firstVisit) {
  return fetch(new Request(url, { cache: firstVisit ? 'force-cache' : 'reload' }));
}

async function install() {
  const cache = await caches.open(CACHE);
  const firstVisit = !self.registration.active;
  // The page's own document, by the address it was opened at (its query is only the game's
  // options), stands for index.html.
  let page = null;
  if (firstVisit) {
    const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    const opened = windows.map((w) => new URL(w.url)).find((u) => u.origin === self.location.origin);
    if (opened) page = await shellFile(opened.href, true).catch(() => null);
  }
  if (!page || !page.ok) page = await fetch(new Request('index.html', { cache: 'reload' }));
  if (!page.ok) throw new Error(`index.html: HTTP ${page.status}`);
  await cache.put('index.html', page);
  await Promise.all(SHELL.filter((f) => f !== 'index.html').map(async (f) => {
    const response = await shellFile(f, firstVisit);
    if (!response.ok) throw new Error(`${f}: HTTP ${response.status}`);
    await cache.put(f, response);
  }));
  if (!firstVisit) {
    const missing = [];
    for (const f of PROGRAM) if (!(await cache.match(f))) missing.push(f);
    await cache.addAll(missing.map((f) => new Request(f, { cache: 'reload' })));
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('wordrace-') && n !== CACHE)
                                        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// A file of the build the cache lacks (a first visit left before it had everything) is kept as
// it goes by.
async function answer(request) {
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1) + url.search;
  // The query only tells the game what to do (?seed=3): every page is the one cached page.
  const hit = request.mode === 'navigate' ? await cache.match('index.html')
                                          : await cache.match(request, { ignoreSearch: !PROGRAM.includes(name) });
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok && PROGRAM.includes(name)) await cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
