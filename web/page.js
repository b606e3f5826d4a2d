// The page that starts the program: checks what the browser must have, shows the download's
// progress, starts Qt's loader on the canvas, says in Chinese what went wrong when something
// did (and what to do when opened from the folder), keeps the page working offline through its
// service worker (sw.js), and says when a new version is ready.
'use strict';
(function () {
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
    window.fetch = function (resource, options) {
        return plainFetch(resource, options).then(function (response) {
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
            return new Response(counted, {
                status: response.status,
                statusText: response.statusText,
                headers: response.headers,
            });
        });
    };

    function showProgress(received) {
        const share = wasmBytes > 0 ? Math.min(received / wasmBytes, 1) : 0;
        progress.value = share;
        progressText.textContent = '已下载 ' + (received / 1048576).toFixed(1) + ' MB / ' +
            (wasmBytes / 1048576).toFixed(1) + ' MB';
    }

    function reasonOf(error) {
        if (/WebGL/.test(String(error))) {
            return '这个浏览器没有可用的 WebGL（图形加速被关闭或不受支持），无法显示 Vantrel。' +
                '请在浏览器设置中启用硬件加速，或换用其他浏览器。';
        }
        return '无法载入 Vantrel 的程序文件（' + error + '）。请检查网络连接后刷新页面。';
    }

    function start() {
        // eslint-disable-next-line no-undef
        const loader = QtLoader({
            canvasElements: [screen],
            showLoader() {
                show('loading');
            },
            showCanvas() {
                show('running');
                // The program draws into the canvas only once it is shown: it takes the
                // keyboard from the start, as the desktop window does.
                screen.focus();
            },
            showError(errorText) {
                showProblem(reasonOf(errorText));
            },
            showExit() {
                if (loader.crashed) {
                    showProblem('Vantrel 意外停止（' + (loader.exitText || '') +
                        '）。刷新页面可重新打开。');
                } else {
                    problem.textContent = 'Vantrel 已退出。刷新页面可再次打开。';
                    show('ended');
                }
            },
        });
        // 退出 ends the program with code 0, which Qt's loader takes for a program that goes on
        // running in the page; the page says that it has ended instead of keeping a window that
        // no longer answers. (The loader keeps its module's settings in the global moduleConfig,
        // and takes an exit handler found there.)
        if (window.moduleConfig) {
            window.moduleConfig.onExit = function () {
                problem.textContent = 'Vantrel 已退出。刷新页面可再次打开。';
                show('ended');
            };
        }
        loader.loadEmscriptenModule(program);
    }

    const qtLoader = document.createElement('script');
    qtLoader.src = loaderFile;
    qtLoader.onload = start;
    qtLoader.onerror = function () {
        showProblem(reasonOf(loaderFile));
    };
    document.body.appendChild(qtLoader);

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
        const releaseOf = function (worker) {
            return new Promise(function (resolve) {
                const channel = new MessageChannel();
                channel.port1.onmessage = function (event) {
                    resolve(event.data);
                };
                worker.postMessage('release?', [channel.port2]);
            });
        };
        const noteIfNewer = function (worker, takeOver) {
            releaseOf(worker).then(function (workerRelease) {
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
        // The worker is registered once the program has loaded (or failed to): its first
        // release is then kept from the HTTP cache, never downloaded beside the page's own.
        whenLoaded(function () {
            workers.register('sw.js', {updateViaCache: 'none'}).then(watch, function () {
                // Served where workers are not allowed (plain http on another host): the page
                // works, only not offline.
            });
        });
        function watch(registration) {
            registration.addEventListener('updatefound', function () {
                watchInstalling(registration);
            });
            watchInstalling(registration);
            if (registration.waiting) {
                noteIfNewer(registration.waiting, true);
            }
            // A page left open asks again for a new release when the network comes back, and
            // every hour.
            const update = function () {
                registration.update().catch(function () {});
            };
            window.addEventListener('online', update);
            setInterval(update, 3600 * 1000);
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
