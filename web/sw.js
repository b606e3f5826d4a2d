// The page's service worker: keeps one whole release of the page (index.html and every file it
// loads) in a cache named by the release, so that the page opens offline after the first visit
// and never mixes two releases.
//
// The page itself is asked of the network first, past the browser's HTTP cache (a server that
// sends no Cache-Control leaves the page's freshness to the browser's guess, which keeps an old
// page for days), so that a new release shows on the next visit online; without the network it
// comes from the cache, and so do the files it names. Files named by their content's hash never
// change under their name; the others are asked afresh when a release is kept.
//
// A new release's worker fills its own cache and checks that the page it got is of its own
// release (else the server has moved on, and the next visit tries again), then waits: a running
// page of that release asks it to take over; a page of another release says that a new version
// is ready. Taking over removes every other release's cache.
'use strict';
const release = '@RELEASE@';
const cacheName = 'vantrel-' + release;
const namedFiles = @NAMED_FILES@;
const plainFiles = @PLAIN_FILES@;
const page = new URL('./', self.location.href).href;

function isPage(url) {
    const path = url.origin + url.pathname;
    return path === page || path === page + 'index.html';
}

function keep(cache, file, cacheMode) {
    return fetch(new Request(file, {cache: cacheMode})).then(function (response) {
        if (!response.ok) {
            throw new Error(file + ': ' + response.status + ' ' + response.statusText);
        }
        if (!isPage(new URL(response.url))) {
            return cache.put(file, response);
        }
        return response.text().then(function (text) {
            if (!text.includes('data-release="' + release + '"')) {
                throw new Error('the page served is not of release ' + release);
            }
            const type = response.headers.get('Content-Type') || 'text/html; charset=utf-8';
            return cache.put(file, new Response(text, {headers: {'Content-Type': type}}));
        });
    });
}

// The first release is kept once its page has loaded, and takes its files from the HTTP cache.
// A new release's files are asked of the network alone: a page of that release may be loading
// them through the older worker at the same time, and two requests sharing one HTTP cache entry
// can break the page's download (Chromium, with a server that sends Last-Modified).
// A file named by its content that a page of this release has already put into the cache (the
// program, as it downloaded it) is not asked for again.
self.addEventListener('install', function (event) {
    const namedMode = self.registration.active ? 'no-store' : 'default';
    event.waitUntil(caches.open(cacheName).then(function (cache) {
        return Promise.all(namedFiles.map(function (file) {
            return cache.match(file).then(function (kept) {
                return kept || keep(cache, file, namedMode);
            });
        }).concat(plainFiles.map(function (file) {
            return keep(cache, file, 'no-cache');
        })));
    }));
});

self.addEventListener('activate', function (event) {
    event.waitUntil(caches.keys()
        .then(function (names) {
            return Promise.all(names.filter(function (name) {
                return name.startsWith('vantrel-') && name !== cacheName;
            }).map(function (name) {
                return caches.delete(name);
            }));
        })
        .then(function () {
            return self.clients.claim();
        }));
});

self.addEventListener('message', function (event) {
    if (event.data === 'release?' && event.ports[0]) {
        event.ports[0].postMessage(release);
    } else if (event.data === 'take over') {
        event.waitUntil(self.skipWaiting());
    }
});

function kept(request) {
    return caches.open(cacheName).then(function (cache) {
        return cache.match(request);
    });
}

// The page from the network, never from the HTTP cache; the kept one when the network fails or
// the server answers with an error.
function pageFirstFromNetwork(url) {
    return fetch(url, {cache: 'no-store', redirect: 'manual'}).then(function (response) {
        if (response.ok || response.type === 'opaqueredirect') {
            return response;
        }
        return kept(page).then(function (copy) {
            return copy || response;
        });
    }, function (error) {
        return kept(page).then(function (copy) {
            if (!copy) {
                throw error;
            }
            return copy;
        });
    });
}

self.addEventListener('fetch', function (event) {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) {
        return;
    }
    if (request.mode === 'navigate' && isPage(url)) {
        event.respondWith(pageFirstFromNetwork(request.url));
        return;
    }
    event.respondWith(kept(request).then(function (copy) {
        return copy || fetch(request);
    }));
});
