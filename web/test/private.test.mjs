// The page in a private window, whose profile the browser keeps in memory only (Playwright's
// own contexts are such), beside a profile kept on disk (a persistent context), in Debian's
// Chromium: a first visit downloads each file once (the service worker keeps what the page has
// fetched rather than fetching it again), and the next release, once served and shown online,
// is what an offline visit opens, whole.
//
// Environment: VANTREL_WEB_DIST and VANTREL_WEB_DIST_NEXT (this release and the next one of the
// same program), VANTREL_CHROMIUM (the browser; default: chromium on PATH).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { inPlaywrightPage, workerKeeps } from './service-worker.mjs';

const dist = process.env.VANTREL_WEB_DIST;
const nextDist = process.env.VANTREL_WEB_DIST_NEXT;
const browserPath = process.env.VANTREL_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const launchOptions = { executablePath: browserPath,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync'] };

// As static servers serve: no Cache-Control, a Last-Modified and answers to If-Modified-Since.
const serving = { folder: dist, lastModified: new Date(Date.now() - 30 * 86400000) };
let server;
let browser;
const folders = [];

before(async () => {
    server = await serve(serving);
    browser = await chromium.launch(launchOptions);
});

after(async () => {
    await browser?.close();
    server?.stop();
    for (const folder of folders) {
        rmSync(folder, { recursive: true, force: true });
    }
});

// A visitor's browser: a private window's profile, or one on disk that nothing has been kept in.
const profiles = {
    'a private window (the profile in memory)': async () => browser.newContext(),
    'a profile on disk': async () => {
        const folder = mkdtempSync(path.join(os.tmpdir(), 'vantrel-profile-'));
        folders.push(folder);
        return chromium.launchPersistentContext(folder, launchOptions);
    },
};

function releaseIn(folder) {
    return readFileSync(path.join(folder, 'index.html'), 'utf8').match(/data-release="([^"]+)"/)[1];
}

async function visit(context, { offline }) {
    await context.setOffline(offline);
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, { timeout: 60000 });
    return { page, problems };
}

// The visit shows `folder`'s release, running, every file it loaded of that release.
async function assertWhole({ page, problems }, folder, what) {
    const seen = await page.evaluate(() => ({
        state: document.body.dataset.state,
        problem: document.getElementById('problem').innerText,
        release: document.documentElement.dataset.release,
        loaded: performance.getEntriesByType('resource').map((entry) => new URL(entry.name))
            .filter((url) => url.origin === location.origin).map((url) => url.pathname.slice(1)),
    }));
    assert.equal(seen.state, 'running', `${what}: ${seen.problem}`);
    assert.equal(seen.release, releaseIn(folder), `${what}: the page of another release`);
    const files = new Set(readdirSync(folder, { recursive: true }));
    assert.ok(seen.loaded.some((file) => file.endsWith('.wasm')), `${what}: no program loaded`);
    assert.deepEqual(seen.loaded.filter((file) => !files.has(file)), [], `${what}: files of another release`);
    assert.deepEqual(problems, [], `${what}: errors`);
}

// How many times each file was sent whole (200 to a GET) since `from` (an index into the
// server's answers), as itself or as its gzip copy (name.gz, which the page and its worker ask
// for where the server compresses nothing); a HEAD sends no file.
function downloads(from) {
    const counts = {};
    for (const { url, method, status } of server.answers.slice(from)) {
        if (status === 200 && method === 'GET') {
            const file = url.replace(/\.gz$/, '');
            counts[file] = (counts[file] ?? 0) + 1;
        }
    }
    return counts;
}

for (const [profile, open] of Object.entries(profiles)) {
    test(`${profile}: the first visit downloads each file once, the service worker keeping it`, async () => {
        Object.assign(serving, { folder: dist, lastModified: new Date(Date.now() - 30 * 86400000) });
        const from = server.answers.length;
        const context = await open();
        try {
            const first = await visit(context, { offline: false });
            await assertWhole(first, dist, 'first visit');
            await workerKeeps(inPlaywrightPage(first.page), releaseIn(dist));
            const twice = Object.entries(downloads(from)).filter(([, count]) => count > 1);
            assert.deepEqual(twice, [], 'files downloaded more than once');
            const program = Object.keys(downloads(from)).filter((url) => url.endsWith('.wasm'));
            assert.equal(program.length, 1, `the program: ${program}`);
            await first.page.close();
            const offline = await visit(context, { offline: true });
            await assertWhole(offline, dist, 'second visit, offline');
        } finally {
            await context.close();
        }
    });

    test(`${profile}: the next release, shown online twice, is what an offline visit opens`, async () => {
        Object.assign(serving, { folder: dist, lastModified: new Date(Date.now() - 30 * 86400000) });
        const context = await open();
        try {
            const first = await visit(context, { offline: false });
            await workerKeeps(inPlaywrightPage(first.page), releaseIn(dist));
            await first.page.close();

            Object.assign(serving, { folder: nextDist, lastModified: new Date(Date.now() - 86400000) });
            const from = server.answers.length;
            for (const name of ['second visit, online', 'third visit, online']) {
                const online = await visit(context, { offline: false });
                await assertWhole(online, nextDist, name);
                await workerKeeps(inPlaywrightPage(online.page), releaseIn(nextDist));
                await online.page.close();
            }
            // Its program once: the page's copy is what its worker keeps. (Its smaller files,
            // the page's script and style, Qt's loader and the program's script, the worker
            // asks of the network again: never from the HTTP cache while a page may be loading
            // them.)
            const program = Object.entries(downloads(from)).filter(([url]) => url.endsWith('.wasm'));
            assert.deepEqual(program.map(([, count]) => count), [1], 'the next release\'s program');

            const offline = await visit(context, { offline: true });
            await assertWhole(offline, nextDist, 'fourth visit, offline');
        } finally {
            Object.assign(serving, { folder: dist });
            await context.close();
        }
    });
}
