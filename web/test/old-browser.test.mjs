// An older browser, as Debian's Chromium plays one (something the page needs taken away before
// the page loads): it says in Chinese which browsers it needs, and downloads nothing of the
// program.
//
// Environment: VANTREL_WEB_DIST (the folder), VANTREL_CHROMIUM (the browser; default: chromium
// on PATH).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const dist = process.env.VANTREL_WEB_DIST;
const browserPath = process.env.VANTREL_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

let server;
let browser;

before(async () => {
    server = await serve(dist);
    browser = await chromium.launch({ executablePath: browserPath,
        args: ['--no-first-run', '--disable-background-networking', '--disable-component-update'] });
});

after(async () => {
    await browser?.close();
    server?.stop();
});

// What an older browser lacks, each as a script run before the page's own.
const olderBrowsers = [
    ['no ??= (a browser whose scripts are older than the program\'s)', () => {
        const original = window.Function;
        window.Function = function (...parts) {
            if (parts.join('\n').includes('??=')) {
                throw new SyntaxError('Unexpected token \'=\'');
            }
            return original(...parts);
        };
    }],
    ['WebAssembly without sign extension', () => {
        WebAssembly.Module = function () {
            throw new WebAssembly.CompileError('invalid opcode 0xc2');
        };
    }],
    ['WebAssembly without 64-bit integers as BigInt', () => {
        const original = WebAssembly.Instance;
        WebAssembly.Instance = function (module, imports) {
            const instance = new original(module, imports);
            return { exports: { f: () => Number(instance.exports.f()) } };
        };
    }],
    ['no ResizeObserver', () => {
        delete window.ResizeObserver;
    }],
    ['no Array.prototype.flat', () => {
        delete Array.prototype.flat;
    }],
];

for (const [lacking, script] of olderBrowsers) {
    test(`${lacking}: the page says which browsers it needs, and downloads no program`, async () => {
        const context = await browser.newContext();
        await context.addInitScript(script);
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        const from = server.requests.length;
        await page.goto(`${server.origin}/`);
        await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, { timeout: 30000 });
        const shown = await page.evaluate(() => ({ state: document.body.dataset.state,
            problem: document.getElementById('problem').innerText,
            loading: !document.getElementById('loading').hidden }));
        assert.deepEqual(shown, { state: 'problem', loading: false, problem: '这个浏览器版本过旧，无法运行 ' +
            'Vantrel。需要 Chrome/Edge 85、Firefox 79 或 Safari 15 以上的版本：请更新浏览器后再打开本页。' });
        const program = server.requests.slice(from).filter((url) => /^\/(vantrel|qtloader)\./.test(url));
        assert.deepEqual(program, [], 'program files asked for');
        assert.deepEqual(errors, []);
        await context.close();
    });
}
