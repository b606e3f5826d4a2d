// The browser program's page as users get it (dist/web: index.html, page.js, the service worker,
// the program) against its two floors (web/build-floor.sh): the same page whose program is only
// Qt's plain window of the form's size and title with one line of Chinese in the embedded font
// (dist/web-floor, the bare floor), and the same page whose program is only the Designer form
// through uic in that font with the reference drawing, titled, fixed and centred (dist/web-form-
// floor, the form floor); in headless Chromium. Every round starts a new browser with a fresh
// profile for each side: the first visit (cold, nothing cached), then a second visit in the same
// browser (from the cache: the service worker's and the browser's own); the sides take turns,
// each round starting one further along. Prints the medians, the program's ratio against each
// floor (the median of the rounds' ratios, and the ratio of the medians), and what the first
// visit downloads: each file it fetched, with the bytes sent for it.
//
// Served on 127.0.0.1 as a static server with precompressed files serves dist/web (nginx's
// brotli_static, Caddy's precompressed): a file's .br where the browser takes brotli (else its
// .gz, else the file), with Last-Modified (and 304 to a request with the same date) and no
// Cache-Control. The program is also served, as a fourth side, by a plain server (python3 -m
// http.server, a share): every file as it is, with no Content-Encoding, where the page fetches
// the program's gzip copies itself (page.js).
//
// First paint: the page's first animation frame at whose start Qt's window canvas holds drawn
// pixels and the page shows it. The same poll runs in every page from before its own scripts,
// so every side pays for it alike.
//
// Usage: node bench-pages.mjs PROGRAM_DIST FLOOR_DIST FORM_FLOOR_DIST ROUNDS [SCREENSHOTS]
//   SCREENSHOTS  a folder for each side's page at its first paint in the first round
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const [programDist, floorDist, formFloorDist, roundsText, screenshots] = process.argv.slice(2);
const rounds = Number(roundsText || 10);
const browserPath = process.env.VANTREL_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.wasm': 'application/wasm', '.css': 'text/css', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8' };

// One side's server, compressing as a server with precompressed files does, or not at all;
// `fetched` keeps, for each request, the file and the bytes sent for it.
async function serve(dist, { compress }) {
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
        const modified = statSync(file).mtime;
        const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Last-Modified': modified.toUTCString(), Vary: 'Accept-Encoding' };
        // A file asked again with the date it had: not modified, as static servers answer.
        const since = Date.parse(request.headers['if-modified-since'] ?? '');
        if (since >= Math.floor(modified / 1000) * 1000) {
            fetched.push({ name, sent: 0, notModified: true });
            response.writeHead(304, headers).end();
            return;
        }
        let body = file;
        for (const [encoding, suffix] of compress ? [['br', '.br'], ['gzip', '.gz']] : []) {
            if (accepted.includes(encoding) && existsSync(file + suffix)) {
                body = file + suffix;
                headers['Content-Encoding'] = encoding;
                break;
            }
        }
        const content = readFileSync(body);
        const head = request.method === 'HEAD';
        fetched.push({ name, sent: head ? 0 : content.length, head,
            encoding: headers['Content-Encoding'] });
        headers['Content-Length'] = content.length;
        response.writeHead(200, headers);
        response.end(head ? undefined : content);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { root, compress, origin: `http://127.0.0.1:${server.address().port}`, fetched,
        encodings, stop: () => { server.close(); server.closeAllConnections(); } };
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
        wasm: Math.max(...performance.getEntriesByType('resource')
            .filter((entry) => /\.wasm(\.gz)?$/.test(entry.name))
            .map((entry) => entry.responseEnd)),
        instantiated: window.vantrelInstantiated,
        paint: window.vantrelFirstPaint }));
    await page.close();
    return steps;
}

async function visits(server, shot) {
    const browser = await chromium.launch({ executablePath: browserPath,
        args: ['--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync'] });
    try {
        const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
        await context.addInitScript(watchFirstPaint);
        server.fetched.length = 0;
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
const sides = {
    program: await serve(programDist, { compress: true }),
    'program, plain server': await serve(programDist, { compress: false }),
    'bare floor': await serve(floorDist, { compress: true }),
    'form floor': await serve(formFloorDist, { compress: true }),
};
const names = Object.keys(sides);
const times = Object.fromEntries(names.map((side) => [side, { cold: [], cached: [] }]));
const stepsOf = (values, step) => values.map((steps) => steps[step]);
const lastVisits = {};
for (let round = 0; round < rounds; ++round) {
    for (let turn = 0; turn < names.length; ++turn) {
        const side = names[(round + turn) % names.length];
        const shot = screenshots && round === 0 ? path.join(screenshots,
            `${side.replace(/[^a-z]+/g, '-')}.png`) : null;
        const result = await visits(sides[side], shot);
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
const visitName = (kind) => (kind === 'cold' ? 'first visit ' : 'second visit');
console.log(`==== first paint, ms from the navigation's start (${rounds} rounds, sides in turn)`);
for (const visitKind of ['cold', 'cached']) {
    for (const side of names) {
        const values = stepsOf(times[side][visitKind], 'paint');
        const step = (name) => median(stepsOf(times[side][visitKind], name)).toFixed(0);
        console.log(`  ${side.padEnd(22)} ${visitName(visitKind)}  median ` +
            `${median(values).toFixed(0).padStart(5)} ms  (${spread(values)} ms); ` +
            `.wasm in at ${step('wasm')}, instantiated at ${step('instantiated')}`);
    }
}
// Against each floor: the median of the rounds' ratios with their spread, and the ratio of the
// medians; the program from the plain server against the floors from the compressing one.
const goals = { 'bare floor': '', 'form floor': ' (goal ≤ 1.05×)' };
for (const visitKind of ['cold', 'cached']) {
    for (const program of ['program', 'program, plain server']) {
        for (const floor of ['bare floor', 'form floor']) {
            const paints = (side) => stepsOf(times[side][visitKind], 'paint');
            const ratios = paints(program).map((paint, round) => paint / paints(floor)[round]);
            console.log(`  ${program} / ${floor}, ${visitName(visitKind)}: ` +
                `${median(ratios).toFixed(3)}× (rounds ${Math.min(...ratios).toFixed(2)}–` +
                `${Math.max(...ratios).toFixed(2)}); ratio of medians ` +
                `${(median(paints(program)) / median(paints(floor))).toFixed(3)}×` +
                `${program === 'program' ? goals[floor] : ''}`);
        }
    }
}

// What a browser downloads on the first visit: every request, with the bytes the server sent
// for it (a HEAD's none).
const size = (file) => statSync(file).size;
for (const side of names) {
    const { root, encodings, compress } = sides[side];
    const { firstVisit, secondVisit } = lastVisits[side];
    const files = [...new Set(firstVisit.map((request) => request.name))];
    console.log(`==== the first visit's downloads, ${side} (${path.basename(root)}, ` +
        `${compress ? 'brotli or gzip where asked for' : 'no compression'}): ${files.length} ` +
        `files in ${firstVisit.length} requests; the browser asked for ` +
        `"${[...encodings].join('" / "')}"`);
    for (const name of files) {
        const requests = firstVisit.filter((request) => request.name === name);
        const gets = requests.filter((request) => !request.head && !request.notModified);
        const sent = gets.reduce((sum, request) => sum + request.sent, 0);
        const how = [...new Set(gets.map((request) => request.encoding || 'as it is'))];
        const heads = requests.filter((request) => request.head).length;
        const notModified = requests.filter((request) => request.notModified).length;
        console.log(`  ${name.padEnd(31)} ${String(size(path.join(root, name))).padStart(9)} ` +
            `bytes, sent ${String(sent).padStart(8)} (${how.join(', ') || 'none'})` +
            `${gets.length > 1 ? `, fetched ${gets.length} times` : ''}` +
            `${heads ? `, ${heads} HEAD` : ''}${notModified ? `, ${notModified} not modified` : ''}`);
    }
    const sent = firstVisit.reduce((sum, request) => sum + request.sent, 0);
    console.log(`  in all: ${sent} bytes (${(sent / 1e6).toFixed(2)} MB, ` +
        `${(sent / 1048576).toFixed(2)} MiB)${side.startsWith('program') ? '  (goal ≤ 2.3 MB)' : ''}`);
    console.log(`  the second visit fetched: ${secondVisit.filter((request) => !request.head &&
        !request.notModified)
        .map((request) => request.name).join(', ') || 'nothing'}`);
    if (compress) {
        const wasm = files.find((name) => name.endsWith('.wasm'));
        console.log(`  ${wasm} by section (brotli -q 9): ${wasmSections(path.join(root, wasm))}`);
    }
}

// The sizes of a .wasm's sections, each compressed on its own: the code against the data
// (fonts, tables, images, texts).
function wasmSections(file) {
    const bytes = readFileSync(file);
    const sectionNames = { 10: 'code', 11: 'data' };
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
        if (sectionNames[id]) {
            // Quality 9, not the 11 of the .br files, which takes half a minute here: how the
            // bytes split, not the download.
            const compressed = zlib.brotliCompressSync(body, { params: {
                [zlib.constants.BROTLI_PARAM_QUALITY]: 9,
                [zlib.constants.BROTLI_PARAM_SIZE_HINT]: length } }).length;
            sections.push(`${sectionNames[id]} ${length} bytes (${compressed})`);
        } else {
            other += length;
        }
    }
    return `${sections.join(', ')}, the rest ${other} bytes`;
}
