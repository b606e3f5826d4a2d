// The page's service worker: keeps every file of this version in a cache of its own, so that
// the page opens offline after the first visit. The program's files carry their content's hash
// in their names, so a page never mixes two versions; the page itself is asked of the network
// first, so that a new version shows on the next visit online, and comes from the cache when
// there is no network. A new version's worker fills its own cache before it takes over, then
// removes the old one.
'use strict';
const version = '@VERSION@';
const cacheName = 'vantrel-' + version;
const files = @FILES@;

self.addEventListener('install', function (event) {
    event.waitUntil(caches.open(cacheName)
        .then(function (cache) {
            return cache.addAll(files);
        })
        .then(function () {
            return self.skipWaiting();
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

self.addEventListener('fetch', function (event) {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    if (request.mode === 'navigate') {
        event.respondWith(fetch(request)
            .then(function (response) {
                if (response.ok) {
                    const copy = response.clone();
                    caches.open(cacheName).then(function (cache) {
                        cache.put('./', copy);
                    });
                }
                return response;
            })
            .catch(function () {
                return caches.match('./', {cacheName: cacheName});
            }));
        return;
    }
    event.respondWith(caches.match(request, {cacheName: cacheName}).then(function (cached) {
        return cached || fetch(request);
    }));
});
