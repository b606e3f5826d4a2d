// The page that starts the program: checks what the browser must have, shows the download's
// progress, starts the program through Qt's loader in the screen's container, says in Chinese
// what went wrong when something did (and what to do when opened from the folder), keeps the page
// working offline through its service worker (sw.js), and says when a new version is ready.
'use strict';
(function () {
    if (document.body.dataset.state !== 'loading') {
        return; // too old a browser: index.html has said which it needs
    }
    const script = document.currentScript;
    const release = document.documentElement.dataset.release; // this page's whole folder
    const loaderFile = script.dataset.loader; // Qt's loader, named by its content
    const program = script.dataset.program; // the program's file names, without .js and .wasm
    const wasmBytes = Number(script.dataset.wasmBytes); // its .wasm's size, uncompressed
    const loading = document.getElementById('loading');
    const progress = document.getElementById('progress');
    const progressText = document.getElementById('progress-text');
    const problem = document.getElementById('problem');
    const screen = document.getElementById('screen');

    function show(state) {
        document.body.dataset.state = state;
        loading.hidden = state !== 'loading';
        screen.hidden = state !== 'running';
        problem.hidden = state !== 'problem' && state !== 'ended';
    }

    function showProblem(text) {
        problem.textContent = text;
        show('problem');
    }

    // A screen narrower or lower than the window: the page is laid out as large as the window
    // needs and the browser shows it whole, zoomed out to fit, drawn at the device's own pixels
    // (pinch-zoom stays allowed). Wider screens show it at its own size. Fitted again whenever
    // the phone is turned: the zoom is said outright, so that the page is not left at the zoom of
    // the other side (the program centres its window again on the resized page).
    const fitWidth = 513; // the window, 497 CSS px with its frame, and a margin
    const fitHeight = 500; // the window, 470 CSS px with its title bar, and the notes below
    function fitScreen() {
        const landscape = window.matchMedia('(orientation: landscape)').matches;
        const long = Math.max(window.screen.width, window.screen.height);
        const short = Math.min(window.screen.width, window.screen.height);
        const [width, height] = landscape ? [long, short] : [short, long];
        const needed = Math.ceil(Math.max(fitWidth, fitHeight * width / height));
        const zoom = Math.floor(width / needed * 1e4) / 1e4;
        const content = needed > width ? 'width=' + needed + ', initial-scale=' + zoom
            : 'width=device-width, initial-scale=1';
        const viewport = document.querySelector('meta[name="viewport"]');
        if (viewport.content !== content) {
            viewport.content = content;
        }
    }
    fitScreen();
    window.matchMedia('(orientation: landscape)').addEventListener('change', fitScreen);
    window.addEventListener('resize', fitScreen);

    if (location.protocol === 'file:') {
        showOpenedFromFolder();
        return;
    }

    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        showProblem('这个浏览器不支持 WebAssembly，无法运行 Vantrel。' +
            '请使用新版的 Chrome、Edge、Firefox 或 Safari 打开本页。');
        return;
    }

    // Qt's loader fetches the program itself; the .wasm's response is read through a counter
    // so that the bar moves while the 3 MB come in. The counted bytes are the uncompressed
    // ones, whatever encoding the server sent.
    const plainFetch = window.fetch.bind(window);
    // The program's .wasm is asked for at once, while its scripts come in, rather than once
    // they have: the loader is given this response when it asks for the file.
    const wasmAddress = new URL(program + '.wasm', document.baseURI).href;
    const compresses = serverCompresses(wasmAddress);
    let wasmAsked = fetchCompressed(wasmAddress, keepForTheWorker);
    wasmAsked.catch(function () {}); // a failure is the loader's to report, when it asks
    window.fetch = function (resource, options) {
        let asked;
        if (wasmAsked && new URL(String(resource), document.baseURI).href === wasmAddress) {
            asked = wasmAsked;
            wasmAsked = null;
        } else {
            asked = plainFetch(resource, options);
        }
        return asked.then(function (response) {
            if (!String(resource).endsWith('.wasm') || !response.ok || !response.body) {
                return response;
            }
            const reader = response.body.getReader();
            let received = 0;
            const counted = new ReadableStream({
                pull(controller) {
                    return reader.read().then(function (chunk) {
                        if (chunk.done) {
                            controller.close();
                            return;
                        }
                        received += chunk.value.byteLength;
                        showProgress(received);
                        controller.enqueue(chunk.value);
                    });
                },
            });
            // Given as WebAssembly whatever type the server named (a share that knows no .wasm
            // sends application/octet-stream): the browser then compiles the program while it
            // downloads, rather than fetching it a second time to compile it at the end.
            const headers = new Headers(response.headers);
            headers.set('Content-Type', 'application/wasm');
            return new Response(counted, {
                status: response.status,
                statusText: response.statusText,
                headers: headers,
            });
        });
    };

    // The program as downloaded goes into this release's cache as well, where its service
    // worker finds it instead of downloading it a second time: a private window's HTTP cache,
    // kept in memory, does not keep a file this large (Chromium), and a new release's worker
    // asks the network alone. Where the worker already keeps it (or the cache cannot be
    // written), the copy is let go.
    let programKept = Promise.resolve();
    // It is kept as it came, under the name the worker keeps it by: the whole file, or the gzip
    // copy that a plain server sent (name.gz).
    function keepForTheWorker(response) {
        if (!response.ok || !window.caches || !('serviceWorker' in navigator)) {
            return response;
        }
        const name = new URL(response.url).pathname.endsWith('.gz') ? wasmAddress + '.gz' : wasmAddress;
        const copy = response.clone();
        programKept = caches.open('vantrel-' + release).then(function (cache) {
            return cache.match(name).then(function (kept) {
                return kept ? copy.body.cancel() : cache.put(name, copy);
            });
        }).catch(function () {
            return copy.body && copy.body.cancel().catch(function () {});
        });
        return response;
    }

    // The program as small as the server can send it. A server that compresses it says so in its
    // answer to a HEAD request of the .wasm (Content-Encoding, which the page sees on its own
    // origin), and sends the program its own way (brotli, where it has it). One that sends files
    // as they are (python3 -m http.server, most shares and intranet servers) would send all 8 MB:
    // the page fetches instead the gzip copies beside the .wasm and the .js (name.gz) and
    // decompresses them itself as they come in, the .wasm on its way to the compiler. A HEAD
    // rather than the GET itself: a GET given up once its headers show no compression is given
    // up too late, the server having sent most of the file by then on a fast network. In a
    // browser that cannot decompress, the files as they are.
    function serverCompresses(address) {
        if (typeof DecompressionStream !== 'function') {
            return Promise.resolve(true);
        }
        return plainFetch(address, {method: 'HEAD', credentials: 'same-origin'}).then(
            function (head) {
                // Its empty body read, so that the request ends rather than being given up.
                return head.arrayBuffer().then(function () {
                    return head.ok && head.headers.has('Content-Encoding');
                });
            }).catch(function () {
            return false; // offline, or no HEAD allowed: the copies then, as from a plain server
        });
    }

    // The file at ADDRESS, compressed as the server sends it, or from its gzip copy where the
    // server compresses nothing; where the copy is missing (a folder served without its .gz
    // files), the file itself. ASFETCHED, where given, sees the response before it is
    // decompressed.
    function fetchCompressed(address, asFetched) {
        const options = {credentials: 'same-origin'};
        const whole = function () {
            return plainFetch(address, options);
        };
        return compresses.then(function (compressed) {
            if (compressed) {
                return whole();
            }
            return plainFetch(address + '.gz', options).then(function (copy) {
                return copy.ok ? copy : whole();
            }, whole);
        }).then(asFetched || function (response) {
            return response;
        }).then(decompressedIfGzip);
    }

    // @UNGZIPPED_BODY@

    // A response decompressed when it is still gzip (ungzippedBody, above), its length then
    // unknown.
    function decompressedIfGzip(response) {
        if (!response.ok || !response.body) {
            return response;
        }
        return ungzippedBody(response.body).then(function (ungzipped) {
            const headers = new Headers(response.headers);
            if (ungzipped.gzip) {
                headers.delete('Content-Length');
            }
            return new Response(ungzipped.body, {
                status: response.status,
                statusText: response.statusText,
                headers: headers,
            });
        });
    }

    function showProgress(received) {
        const share = wasmBytes > 0 ? Math.min(received / wasmBytes, 1) : 0;
        progress.value = share;
        progressText.textContent = '已下载 ' + (received / 1048576).toFixed(1) + ' MB / ' +
            (wasmBytes / 1048576).toFixed(1) + ' MB';
    }

    function reasonOf(error) {
        return '无法载入 Vantrel 的程序文件（' + error + '）。请检查网络连接后刷新页面。';
    }

    function showEnded() {
        problem.textContent = 'Vantrel 已退出。刷新页面可再次打开。';
        show('ended');
    }

    function start() {
        // eslint-disable-next-line no-undef
        qtLoad({
            // The program's files carry their content's hash in their names: the .wasm is
            // found beside its .js under the same name.
            locateFile(file) {
                return file.endsWith('.wasm') ? program + '.wasm' : file;
            },
            qt: {
                // eslint-disable-next-line camelcase, no-undef
                entryFunction: vantrel_entry,
                containerElements: [screen],
                onLoaded() {
                    show('running');
                },
                onExit(exit) {
                    // 退出 ends the program with code 0: the page says that it has ended
                    // instead of keeping a window that no longer answers.
                    if (exit.crashed) {
                        showProblem(document.body.dataset.state === 'loading'
                            ? reasonOf(exit.text) : 'Vantrel 意外停止（' + (exit.text || '') +
                            '）。刷新页面可重新打开。');
                    } else {
                        showEnded();
                    }
                },
            },
        }).then(function () {
            letPinchZoomOverTheWindow();
            afterFirstFrame(function () {
                enableScreenReaderSupport();
                // Said on the page, for whatever waits for the window (the tests do).
                document.body.dataset.window = 'shown';
            });
        }, function (error) {
            if (document.body.dataset.state === 'loading') {
                showProblem(reasonOf(error && error.message ? error.message : error));
            }
        });
    }

    // Qt's screen keeps every touch for itself (touch-action: none on its elements), so that a
    // pinch over the window zoomed nothing. Two fingers are left to the browser, which zooms
    // the page with them; Qt still gets one finger's taps and drags (a tap on a text box, on a
    // button; a drag that selects text). Once the page is zoomed in past the size it was fitted
    // to, so that part of it is out of view, one finger's drag pans it as well: the browser
    // takes a drag for a pan, and taps still reach Qt. Zoomed back out, drags are Qt's again.
    function letPinchZoomOverTheWindow() {
        const qtScreen = screen.querySelector('#qt-shadow-container');
        if (!qtScreen || !qtScreen.shadowRoot) {
            return;
        }
        const style = document.createElement('style');
        qtScreen.shadowRoot.appendChild(style);
        const view = window.visualViewport;
        // Zoomed in: the view narrower than the page (its height changes with a phone's
        // keyboard as well).
        const followZoom = function () {
            const zoomedIn = Boolean(view) && view.width < document.documentElement.clientWidth - 1;
            // The controls' elements for screen readers, over the window, too.
            const text = '.qt-screen, .qt-screen div, .qt-screen * { touch-action: ' +
                (zoomedIn ? 'pan-x pan-y pinch-zoom' : 'pinch-zoom') + '; }';
            if (style.textContent !== text) {
                style.textContent = text;
            }
        };
        followZoom();
        if (view) {
            view.addEventListener('resize', followZoom);
        }
    }

    // Qt puts the window's controls into the page's accessibility tree once its hidden
    // "Enable Screen Reader" button is pressed: pressed once the window is on the screen
    // (afterFirstFrame), so that a screen reader finds them from the start.
    function enableScreenReaderSupport() {
        const qtScreen = screen.querySelector('#qt-shadow-container');
        const buttons = qtScreen && qtScreen.shadowRoot
            ? qtScreen.shadowRoot.querySelectorAll('.hidden-visually-read-by-screen-reader') : [];
        buttons.forEach(function (button) {
            button.click();
        });
    }

    // Once the window is on the screen: Qt draws it in the first animation frame after the
    // program's start; when the next frame begins, that one has been shown. Building the page's
    // copies of every control takes about as long as drawing them, so the drawing comes first.
    function afterFirstFrame(callback) {
        requestAnimationFrame(function () {
            requestAnimationFrame(function () {
                setTimeout(callback, 0);
            });
        });
    }

    // The program's script (it defines vantrel_entry), then Qt's loader, which starts it.
    function loadScript(source, then) {
        const element = document.createElement('script');
        element.src = source;
        element.onload = then;
        element.onerror = function () {
            showProblem(reasonOf(source));
        };
        document.body.appendChild(element);
    }
    // The program's script comes from its copy where the server compresses nothing, run from the
    // decompressed text.
    compresses.then(function (compressed) {
        if (compressed) {
            return program + '.js';
        }
        return fetchCompressed(new URL(program + '.js', document.baseURI).href).then(
            function (response) {
                if (!response.ok) {
                    throw new Error(program + '.js: ' + response.status);
                }
                return response.blob();
            }).then(function (text) {
            return URL.createObjectURL(new Blob([text], {type: 'text/javascript'}));
        }, function () {
            return program + '.js';
        });
    }).then(function (source) {
        loadScript(source, function () {
            loadScript(loaderFile, start);
        });
    });

    keepOfflineAndWatchForUpdates();

    // Opened from the unpacked folder (file://): the browser does not fetch the program from
    // there, so the page says what to do instead of a network error.
    function showOpenedFromFolder() {
        const folder = decodeURIComponent(location.pathname.replace(/[^/]*$/, ''))
            .replace(/^\/([A-Za-z]:)/, '$1');
        const paragraph = function (...parts) {
            const element = document.createElement('p');
            element.append(...parts);
            return element;
        };
        const code = function (text) {
            const element = document.createElement('code');
            element.textContent = text;
            return element;
        };
        problem.replaceChildren(
            paragraph('Vantrel 的网页版不能直接从文件夹中打开：浏览器不允许本地文件中的页面载入' +
                '它的程序（WebAssembly）。'),
            paragraph('请用一个网页服务器打开这个文件夹，例如在命令行中运行：'),
            paragraph(code('python3 -m http.server -d "' + folder + '"')),
            paragraph('然后在浏览器中打开 ', code('http://localhost:8000/'),
                '。也可以使用 Vantrel 的桌面版程序。'));
        problem.classList.add('advice');
        show('problem');
    }

    // Offline after the first visit, and a release is always used whole: the service worker
    // keeps one whole release; a new one waits until a page of its own release asks it to take
    // over. The note says that a reload brings a new version only while one waits that this
    // page is not.
    function keepOfflineAndWatchForUpdates() {
        if (!('serviceWorker' in navigator)) {
            return;
        }
        const workers = navigator.serviceWorker;
        const note = document.getElementById('update');
        // A worker replaced as it is asked never answers: then the answer is none, after 5 s.
        const releaseOf = function (worker) {
            return new Promise(function (resolve) {
                const channel = new MessageChannel();
                channel.port1.onmessage = function (event) {
                    resolve(event.data);
                };
                worker.postMessage('release?', [channel.port2]);
                setTimeout(function () {
                    resolve(null);
                }, 5000);
            });
        };
        const noteIfNewer = function (worker, takeOver) {
            releaseOf(worker).then(function (workerRelease) {
                if (workerRelease === null) {
                    return; // no answer: asked again later
                }
                if (workerRelease === release) {
                    if (takeOver) {
                        worker.postMessage('take over');
                    }
                } else {
                    note.hidden = false;
                }
            });
        };
        const watchInstalling = function (registration) {
            const worker = registration.installing;
            if (!worker) {
                return;
            }
            worker.addEventListener('statechange', function () {
                if (worker.state === 'installed' && registration.waiting === worker) {
                    noteIfNewer(worker, true);
                }
            });
        };
        // The worker this page started under may be an older release's: not a newer one.
        workers.addEventListener('controllerchange', function () {
            if (workers.controller) {
                noteIfNewer(workers.controller, false);
            }
        });
        // The worker is registered once the program has loaded (or failed to) and its copy is
        // kept: its first release is then kept from that and the HTTP cache, never downloaded
        // beside the page's own.
        // Its keeping (and on later visits its check for a new release) waits until the window
        // is on the screen.
        whenLoaded(function () {
            afterFirstFrame(function () {
                programKept.then(register);
            });
        });
        function register() {
            workers.register('sw.js', {updateViaCache: 'none'}).then(watch, function () {
                // Served where workers are not allowed (plain http on another host): the page
                // works, only not offline.
            });
        }
        function watch(registration) {
            registration.addEventListener('updatefound', function () {
                watchInstalling(registration);
            });
            watchInstalling(registration);
            if (registration.waiting) {
                noteIfNewer(registration.waiting, true);
            }
            const update = function () {
                registration.update().catch(function () {});
            };
            // Registering again does not look for a new release, and the browser's own look
            // after a visit may come late (Chromium once had not looked 20 s after the visit):
            // the page asks at once (offline, once the network is back).
            if (registration.active && !registration.installing && navigator.onLine) {
                update();
            }
            // A page left open asks again for a new release when the network comes back, and
            // every hour.
            window.addEventListener('online', update);
            setInterval(update, 3600 * 1000);
            // A worker of this page's release that waits is asked to take over however it came
            // to wait: seen once in a private window of Chromium, a worker that the browser's own
            // look installed waited on, no state change heard, and the next visit offline opened
            // the release before. The page looks every second for a minute.
            let looks = 0;
            const lookForWaiting = setInterval(function () {
                if (registration.waiting) {
                    noteIfNewer(registration.waiting, true);
                }
                looks += 1;
                if (looks >= 60) {
                    clearInterval(lookForWaiting);
                }
            }, 1000);
        }
    }

    function whenLoaded(callback) {
        const loaded = function () {
            return document.body.dataset.state !== 'loading';
        };
        if (loaded()) {
            callback();
            return;
        }
        const observer = new MutationObserver(function () {
            if (loaded()) {
                observer.disconnect();
                callback();
            }
        });
        observer.observe(document.body, {attributes: true, attributeFilter: ['data-state']});
    }
})();
