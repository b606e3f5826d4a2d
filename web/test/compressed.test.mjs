// What a first visit downloads, from a server that compresses nothing (python3 -m http.server, a
// share) and from servers that send their precompressed copies (brotli, gzip), in Debian's
// Chromium: the program's .wasm comes once, compressed, whichever server it is (page.js fetches
// the gzip copies itself from a plain server), the service worker keeps that download rather than
// fetching the program again, no file that has a compressed copy comes whole, and the program
// runs, then runs offline from what the worker kept.
//
// Environment: VANTREL_WEB_DIST (the folder, with the .br and .gz copies that web/build-dist.sh
// makes), VANTREL_CHROMIUM (the browser; default: chromium on PATH).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { controls, resultBoxes, twips } from './form.mjs';
import { serve } from './serve.mjs';

const dist = process.env.VANTREL_WEB_DIST;
const browserPath = process.env.VANTREL_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const index = readFileSync(path.join(dist, 'index.html'), 'utf8');
const program = index.match(/data-program="([^"]+)"/)[1];
// What a plain server sends as it is: the page, its worker, and what the page loads itself.
const loadedWhole = ['/', '/sw.js', ...[/<script src="([^"]+)"/, /rel="stylesheet" href="([^"]+)"/,
    /data-loader="([^"]+)"/].map((pattern) => `/${index.match(pattern)[1]}`)];
const wasm = `/${program}.wasm`;
const size = (file) => statSync(path.join(dist, file)).size;
const hasCopy = (url) => existsSync(path.join(dist, `${url.replace(/\/$/, '/index.html')}.gz`));

let browser;
before(async () => {
    browser = await chromium.launch({ executablePath: browserPath,
        args: ['--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync'] });
});
after(async () => {
    await browser?.close();
});

// Looks up 50 mm and reads the key's size back through the clipboard, again until the window
// answers (it takes input once drawn), for at most 30 s.
async function keyFor50(page) {
    const client = await page.locator('.qt-window canvas.qt-window-content').first().boundingBox();
    const click = ([left, top, width, height = 270]) => page.mouse.click(
        client.x + twips(left + width / 2), client.y + twips(top + height / 2));
    const deadline = Date.now() + 30000;
    let text;
    do {
        await click(controls.TD);
        await page.keyboard.press('Control+A');
        await page.keyboard.type('50');
        await click(controls.显示);
        await click(resultBoxes.TJ);
        await page.keyboard.press('Control+A');
        await page.evaluate(() => navigator.clipboard.writeText(''));
        await page.keyboard.press('Control+C');
        text = await page.evaluate(() => navigator.clipboard.readText());
    } while (text !== '14×9' && Date.now() < deadline);
    return text;
}

async function open(context, origin) {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', null,
        { timeout: 60000 });
    return { page, problems };
}

// The server, how the program's .wasm comes from it (the file asked for, and its bytes).
const servers = [
    ['a server that compresses nothing', undefined, `${wasm}.gz`, size(`${program}.wasm.gz`)],
    ['a server that sends brotli', 'br', wasm, size(`${program}.wasm.br`)],
    ['a server that sends gzip', 'gzip', wasm, size(`${program}.wasm.gz`)],
];
for (const [name, compress, programFile, programBytes] of servers) {
    test(`from ${name}: the program comes once, compressed, and runs, then offline`, async () => {
        const server = await serve({ folder: dist, compress, lastModified: new Date() });
        const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
        try {
            await context.grantPermissions(['clipboard-read', 'clipboard-write'],
                { origin: server.origin });
            const first = await open(context, server.origin);
            assert.equal(await first.page.evaluate(() => document.body.dataset.state), 'running',
                await first.page.locator('#problem').innerText());
            // The first visit is over once the service worker has kept the release.
            await first.page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
            const program = server.sent.filter((answer) => answer.url.startsWith(wasm) &&
                answer.method === 'GET');
            assert.deepEqual(program.map((answer) => [answer.url, answer.bytes]),
                [[programFile, programBytes]], 'the program, once, compressed');
            // Nor any other file that has a compressed copy sent whole: from the plain server its
            // copy (but what the browser loads itself), from the others the file in their
            // encoding.
            const whole = server.sent.filter((answer) => answer.method === 'GET' &&
                !answer.encoding && !answer.url.endsWith('.gz') && hasCopy(answer.url) &&
                (compress || !loadedWhole.includes(answer.url)));
            assert.deepEqual(whole.map((answer) => answer.url), [], 'sent whole');
            assert.equal(await keyFor50(first.page), '14×9');
            assert.deepEqual(first.problems, []);
            await first.page.close();

            await context.setOffline(true);
            const offline = await open(context, server.origin);
            assert.equal(await offline.page.evaluate(() => document.body.dataset.state),
                'running', await offline.page.locator('#problem').innerText());
            assert.equal(await keyFor50(offline.page), '14×9');
            assert.deepEqual(offline.problems, []);
        } finally {
            await context.close();
            server.stop();
        }
    });
}
