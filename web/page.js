// The page that starts the program: checks what the browser must have, shows the download's
// progress, starts Qt's loader on the canvas, says in Chinese what went wrong when something
// did, and keeps the page working offline through its service worker (sw.js).
'use strict';
(function () {
    const script = document.currentScript;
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
    qtLoader.src = 'qtloader.js';
    qtLoader.onload = start;
    qtLoader.onerror = function () {
        showProblem(reasonOf('qtloader.js'));
    };
    document.body.appendChild(qtLoader);

    // Offline after the first visit. A new version's worker takes over at once; this page
    // keeps the program it has, and the note says that a reload brings the new one.
    if ('serviceWorker' in navigator) {
        const hadWorker = Boolean(navigator.serviceWorker.controller);
        navigator.serviceWorker.addEventListener('controllerchange', function () {
            if (hadWorker) {
                document.getElementById('update').hidden = false;
            }
        });
        navigator.serviceWorker.register('sw.js').catch(function () {
            // Served where workers are not allowed (plain http on another host): the page
            // works, only not offline.
        });
    }
})();
