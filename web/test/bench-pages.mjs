// The browser program's page as users get it (dist/web: index.html, page.js, the service worker,
// the program) against its floor (dist/web-floor: the same page whose program is only Qt's plain
// floor window, web/build-floor.sh), in headless Chromium. Every round starts a new browser with
// a fresh profile for each side: the first visit (cold, nothing cached), then a second visit in
// the same browser (from the cache: the service worker's and the browser's own); the side that
// goes first alternates from round to round. Prints the medians and the program's ratio against
// the floor, and what the first visit downloads: each file it fetched, with its brotli size.
//
// Served on 127.0.0.1 as a static server with precompressed files serves dist/web (nginx's
// brotli_static, Caddy's precompressed): a file's .br where the browser takes brotli (else its
// .gz, else the file), with Last-Modified and no Cache-Control.
//
// First paint: the page's first animation frame at whose start Qt's window canvas holds drawn
// pixels and the page shows it. The same poll runs in both pages from before their own scripts,
// so both sides pay for it alike.
//
// Usage: node bench-pages.mjs PROGRAM_DIST FLOOR_DIST ROUNDS [SCREENSHOTS]
//   SCREENSHOTS  a folder for each side's page at its first paint in the first round
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const [programDist, floorDist, roundsText, screenshots] = process.argv.slice(2);
const rounds = Number(roundsText || 10);
const browserPath = process.env.VANTREL_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.wasm': 'application/wasm', '.css': 'text/css', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8' };

// One side's server; `fetched` keeps, for each request, the file and the bytes sent for it.
async function serve(dist) {
    const root = path.resolve(dist);
    const fetched = [];
    const encodings = new Set();
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        const name = decodeURIComponent(url.pathname).replace(/\/$/, '/index.html').slice(1);
        const file = path.join(root, name);
        if (!file.startsWith(root + path.sep) || !existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        const accepted = String(request.headers['accept-encoding'] || '');
        encodings.add(accepted);
        const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Last-Modified': statSync(file).mtime.toUTCString(), Vary: 'Accept-Encoding' };
        let body = file;
        for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
            if (accepted.includes(encoding) && existsSync(file + suffix)) {
                body = file + suffix;
                headers['Content-Encoding'] = encoding;
                break;
            }
        }
        const content = readFileSync(body);
        fetched.push({ name, sent: content.length });
        response.writeHead(200, headers);
        response.end(content);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { root, origin: `http://127.0.0.1:${server.address().port}`, fetched, encodings,
        stop: () => { server.close(); server.closeAllConnections(); } };
}

// Runs in the page before its own scripts: polls every animation frame for Qt's window canvas
// (in the screen's shadow root) with a drawn pixel while the screen shows; notes too when the
// program's .wasm is compiled and instantiated (just before its static constructors and main
// run, in the same task).
function watchFirstPaint() {
    for (const name of ['instantiateStreaming', 'instantiate']) {
        const original = WebAssembly[name];
        WebAssembly[name] = function (...args) {
            const result = original.apply(this, args);
            result.then(() => {
                window.vantrelInstantiated ??= performance.now();
            }, () => {});
            return result;
        };
    }
    function painted() {
        const screen = document.getElementById('screen');
        const host = screen && !screen.hidden && screen.querySelector('#qt-shadow-container');
        if (!host || !host.shadowRoot) {
            return false;
        }
        for (const canvas of host.shadowRoot.querySelectorAll('canvas.qt-window-content')) {
            const context = canvas.width && canvas.height && canvas.getContext('2d');
            if (!context) {
                continue;
            }
            const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
            for (let alpha = 3; alpha < pixels.length; alpha += 4 * 61) {
                if (pixels[alpha] !== 0) {
                    return true;
                }
            }
        }
        return false;
    }
    function poll() {
        if (painted()) {
            window.vantrelFirstPaint = performance.now();
        } else {
            requestAnimationFrame(poll);
        }
    }
    requestAnimationFrame(poll);
}

async function visit(context, server, shot) {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(`${server.origin}/`);
    const handle = await page.waitForFunction(() => window.vantrelFirstPaint, null,
        { timeout: 60000, polling: 5 }).catch(() => null);
    if (!handle) {
        throw new Error(`${server.root}: no first paint (${problems.join('; ') || 'no page error'})`);
    }
    if (shot) {
        await page.screenshot({ path: shot });
    }
    // The first visit is over once the service worker has kept every file.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    // Where the time went: the program's .wasm in, compiled and instantiated, the window's
    // first paint.
    const steps = await page.evaluate(() => ({
        wasm: performance.getEntriesByType('resource')
            .filter((entry) => entry.name.endsWith('.wasm'))
            .map((entry) => entry.responseEnd)[0],
        instantiated: window.vantrelInstantiated,
        paint: window.vantrelFirstPaint }));
    await page.close();
    return steps;
}

async function visits(server, side, round) {
    const browser = await chromium.launch({ executablePath: browserPath,
        args: ['--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync'] });
    try {
        const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
        await context.addInitScript(watchFirstPaint);
        server.fetched.length = 0;
        const shot = screenshots && round === 0 ? path.join(screenshots, `${side}.png`) : null;
        const cold = await visit(context, server, shot);
        const firstVisit = [...server.fetched];
        server.fetched.length = 0;
        const cached = await visit(context, server, null);
        return { cold, cached, firstVisit, secondVisit: [...server.fetched] };
    } finally {
        await browser.close();
    }
}

if (screenshots) {
    mkdirSync(screenshots, { recursive: true });
}
const sides = { program: await serve(programDist), floor: await serve(floorDist) };
const times = { program: { cold: [], cached: [] }, floor: { cold: [], cached: [] } };
const stepsOf = (values, step) => values.map((steps) => steps[step]);
const lastVisits = {};
for (let round = 0; round < rounds; ++round) {
    const order = round % 2 === 0 ? ['program', 'floor'] : ['floor', 'program'];
    for (const side of order) {
        const result = await visits(sides[side], side, round);
        times[side].cold.push(result.cold);
        times[side].cached.push(result.cached);
        lastVisits[side] = result;
    }
}
for (const server of Object.values(sides)) {
    server.stop();
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const spread = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;
console.log(`==== first paint, ms from the navigation's start (${rounds} rounds, sides in turn)`);
for (const visitKind of ['cold', 'cached']) {
    for (const side of ['program', 'floor']) {
        const values = stepsOf(times[side][visitKind], 'paint');
        const step = (name) => median(stepsOf(times[side][visitKind], name)).toFixed(0);
        console.log(`  ${side.padEnd(8)} ${visitKind === 'cold' ? 'first visit ' : 'second visit'}` +
            `  median ${median(values).toFixed(0).padStart(5)} ms  (${spread(values)} ms);` +
            ` .wasm in at ${step('wasm')}, instantiated at ${step('instantiated')}`);
    }
}
// The fastest visits as well: on a machine shared with other work the medians move with its
// load, the fastest visits less so.
for (const visitKind of ['cold', 'cached']) {
    const paints = (side) => stepsOf(times[side][visitKind], 'paint');
    const ratio = median(paints('program')) / median(paints('floor'));
    const fastest = Math.min(...paints('program')) / Math.min(...paints('floor'));
    console.log(`  program / floor, ${visitKind === 'cold' ? 'first visit ' : 'second visit'}: ` +
        `${ratio.toFixed(3)}× (goal ≤ 1.10×); fastest against fastest ${fastest.toFixed(3)}×`);
}

// What a browser downloads on the first visit: every file it fetched, each at its .br's size
// (a file without one, an icon or a small file, at its own size).
const size = (file) => statSync(file).size;
for (const side of ['program', 'floor']) {
    const { root, encodings } = sides[side];
    const { firstVisit, secondVisit } = lastVisits[side];
    const names = [...new Set(firstVisit.map((request) => request.name))];
    console.log(`==== the first visit's downloads, ${side} (${path.basename(root)}): ` +
        `${names.length} files in ${firstVisit.length} requests; the browser asked for ` +
        `"${[...encodings].join('" / "')}"`);
    let brotli = 0;
    for (const name of names) {
        const file = path.join(root, name);
        const compressed = existsSync(file + '.br') ? size(file + '.br') : size(file);
        const times = firstVisit.filter((request) => request.name === name).length;
        brotli += compressed * times;
        console.log(`  ${name.padEnd(28)} ${String(size(file)).padStart(9)} bytes, brotli ` +
            `${String(compressed).padStart(8)}${times > 1 ? `, fetched ${times} times` : ''}`);
    }
    const sent = firstVisit.reduce((sum, request) => sum + request.sent, 0);
    console.log(`  in all, with brotli: ${brotli} bytes (${(brotli / 1e6).toFixed(2)} MB, ` +
        `${(brotli / 1048576).toFixed(2)} MiB)${side === 'program' ? '  (goal ≤ 3 MB)' : ''}; ` +
        `sent as the browser asked: ${sent} bytes`);
    console.log(`  the second visit fetched: ${secondVisit.map((request) => request.name)
        .join(', ') || 'nothing'}`);
    const wasm = names.find((name) => name.endsWith('.wasm'));
    console.log(`  ${wasm} by section (brotli -q 9): ${wasmSections(path.join(root, wasm))}`);
}

// The sizes of a .wasm's sections, each compressed on its own: the code against the data
// (fonts, tables, images, texts).
function wasmSections(file) {
    const bytes = readFileSync(file);
    const names = { 10: 'code', 11: 'data' };
    const sections = [];
    let at = 8;
    const leb = () => {
        let value = 0;
        for (let shift = 0; ; shift += 7) {
            const byte = bytes[at++];
            value += (byte & 0x7f) * 2 ** shift;
            if (byte < 0x80) {
                return value;
            }
        }
    };
    let other = 0;
    while (at < bytes.length) {
        const id = bytes[at++];
        const length = leb();
        const body = bytes.subarray(at, at + length);
        at += length;
        if (names[id]) {
            // Quality 9, not the 11 of the .br files, which takes half a minute here: how the
            // bytes split, not the download.
            const compressed = zlib.brotliCompressSync(body, { params: {
                [zlib.constants.BROTLI_PARAM_QUALITY]: 9,
                [zlib.constants.BROTLI_PARAM_SIZE_HINT]: length } }).length;
            sections.push(`${names[id]} ${length} bytes (${compressed})`);
        } else {
            other += length;
        }
    }
    return `${sections.join(', ')}, the rest ${other} bytes`;
}
