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
// From a server that compresses nothing, the worker keeps the gzip copy beside each larger file
// (name.gz) instead of the file, as the page itself fetches the program (page.js), and serves the
// file decompressed from it: so a plain server sends every file once, compressed.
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
const gzipFiles = @GZIP_FILES@; // the files with a gzip copy beside them (name.gz)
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

// Whether the server compresses what it sends, as the page asks it (page.js): its answer to a HEAD
// of the program. Where it does not (or where the worker could not decompress), the worker
// keeps the files' gzip copies.
function keepsCopies(cacheMode) {
    const program = namedFiles.find(function (file) {
        return file.endsWith('.wasm');
    });
    if (!program || typeof DecompressionStream !== 'function') {
        return Promise.resolve(false);
    }
    return fetch(new Request(program, {method: 'HEAD', cache: cacheMode})).then(function (head) {
        return head.arrayBuffer().then(function () {
            return !(head.ok && head.headers.has('Content-Encoding'));
        });
    }).catch(function () {
        return true;
    });
}

// FILE's gzip copy, kept under its own name; the file itself where the copy is missing.
function keepCopy(cache, file, cacheMode) {
    return fetch(new Request(file + '.gz', {cache: cacheMode})).then(function (copy) {
        return copy.ok ? cache.put(file + '.gz', copy) : keep(cache, file, cacheMode);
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
    event.waitUntil(Promise.all([caches.open(cacheName), keepsCopies(namedMode)]).then(
        function ([cache, copies]) {
            const keepOne = function (file, cacheMode) {
                return (copies && gzipFiles.includes(file) ? keepCopy : keep)(cache, file,
                    cacheMode);
            };
            // A named file that a page of this release has kept already, whole or as its copy.
            const keepNamed = function (file) {
                return Promise.all([cache.match(file), cache.match(file + '.gz')]).then(
                    function ([whole, copy]) {
                        return whole || copy || keepOne(file, namedMode);
                    });
            };
            return Promise.all(namedFiles.map(keepNamed).concat(plainFiles.map(function (file) {
                return keepOne(file, 'no-cache');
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

const types = {'.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
    '.txt': 'text/plain; charset=utf-8', '.webmanifest': 'application/manifest+json'};

// A kept file, or where only its gzip copy is kept, the file decompressed from it, as the server
// would send it (a HEAD's answer without the body); nothing when neither is kept.
function keptFile(url, head) {
    return kept(url).then(function (copy) {
        if (copy) {
            return head ? new Response(null, {headers: copy.headers}) : copy;
        }
        return kept(url + '.gz').then(function (gzip) {
            if (!gzip) {
                return undefined;
            }
            const extension = new URL(url).pathname.replace(/^.*(?=\.)/, '');
            const headers = {'Content-Type': types[extension] || 'application/octet-stream'};
            return head ? new Response(null, {headers: headers})
                : ungzippedBody(gzip.body).then(function (ungzipped) {
                    return new Response(ungzipped.body, {headers: headers});
                });
        });
    });
}

// @UNGZIPPED_BODY@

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
    const head = request.method === 'HEAD'; // the page asking how the server sends the program
    if ((request.method !== 'GET' && !head) || url.origin !== self.location.origin) {
        return;
    }
    if (request.mode === 'navigate' && isPage(url)) {
        event.respondWith(pageFirstFromNetwork(request.url));
        return;
    }
    event.respondWith(keptFile(request.url, head).then(function (copy) {
        return copy || fetch(request);
    }));
});
