// The browser program as a user meets it: dist/web served on 127.0.0.1, opened in Debian's
// Chromium (headless, driven by playwright-core), the window found on the page, typed into,
// clicked, and each result field read back through the clipboard (Ctrl+A, Ctrl+C), then
// compared with the desktop program's own answers (answers.cpp).
//
// Environment: VANTREL_WEB_DIST (the folder), VANTREL_ANSWERS (the answers program),
// VANTREL_CHROMIUM (the browser; default: chromium on PATH).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { clientHeight, clientOrigin, clientWidth, controls, connections, defaultResultBoxWidth,
    meanDifference, resultBoxes, twips, windowBounds } from './form.mjs';
import { serve } from './serve.mjs';

const dist = process.env.VANTREL_WEB_DIST;
const answersProgram = process.env.VANTREL_ANSWERS;
const browserPath = process.env.VANTREL_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

// Lookups across the bands and the three connections, in the order a user would run them;
// the out-of-range ones leave the earlier results on view.
const lookups = [
    ['6', '较松键联接'], ['8.0000001', '一般键联接'], ['12,5', '较紧键联接'],
    ['  17', '较松键联接'], ['30', '一般键联接'], ['50', '较紧键联接'], ['5.5', '一般键联接'],
    ['95', '较松键联接'], ['150', '一般键联接'], ['230', '较紧键联接'], ['abc', '较松键联接'],
    ['440', '较松键联接'], ['500.00001', '一般键联接'], ['500.00002', '较紧键联接'],
];

let server;
let origin;
const requests = [];
let browser;

before(async () => {
    server = await serve(dist);
    origin = server.origin;
    browser = await chromium.launch({
        executablePath: browserPath,
        // WebGL in software where there is no GPU, as on a headless machine; no calls home.
        args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
});

after(async () => {
    await browser?.close();
    server?.stop();
});

async function openPage({ ratio = 1, context } = {}) {
    context ??= await browser.newContext({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: ratio });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
    const page = await context.newPage();
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, { timeout: 60000 });
    return { context, page };
}

// Measures screenshots in a page of its own, where the browser decodes them: each PNG is
// handed to `measure` in the page as ImageData, and what it returns comes back.
async function measured(pngs, measure) {
    const helper = await browser.newPage();
    const result = await helper.evaluate(async ([images, source]) => {
        const decoded = [];
        for (const base64 of images) {
            const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
            const bitmap = await createImageBitmap(blob);
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const context = canvas.getContext('2d');
            context.drawImage(bitmap, 0, 0);
            decoded.push(context.getImageData(0, 0, bitmap.width, bitmap.height));
        }
        // eslint-disable-next-line no-new-func
        return new Function('images', `${source}`)(decoded);
    }, [pngs.map((png) => png.toString('base64')),
        `const meanDifference = ${meanDifference}; const windowBounds = ${windowBounds};
        return (${measure})(...images);`]);
    await helper.close();
    return result;
}

// The window on the page, frame included: every pixel that is not the screen's background
// (the colour of the canvas's top-left corner), in CSS pixels.
async function windowFrame(page, ratio) {
    const canvas = await page.locator('#screen').boundingBox();
    const box = await measured([await page.locator('#screen').screenshot()],
        (image) => windowBounds(image));
    return { left: box.left / ratio, top: box.top / ratio, width: (box.right - box.left + 1) / ratio,
        height: (box.bottom - box.top + 1) / ratio, canvas };
}

class Window {
    constructor(page, frame) {
        this.page = page;
        this.origin = clientOrigin(frame);
    }

    async click(left, top, width = defaultResultBoxWidth, height = 270) {
        await this.page.mouse.click(this.origin.x + twips(left + width / 2),
            this.origin.y + twips(top + height / 2));
    }

    async copied() {
        await this.page.evaluate(() => navigator.clipboard.writeText('(nothing copied)'));
        await this.page.keyboard.press('Control+C');
        await this.page.waitForTimeout(50);
        return this.page.evaluate(() => navigator.clipboard.readText());
    }

    async field(name) {
        const [left, top, width] = resultBoxes[name];
        await this.click(left, top, width);
        await this.page.keyboard.press('Control+A');
        return this.copied();
    }

    async run(diameter, connection) {
        await this.enter(diameter, connection);
        await this.display();
    }

    async enter(diameter, connection) {
        await this.click(...controls.TD);
        await this.page.keyboard.press('Control+A');
        await this.page.keyboard.type(diameter);
        // The connection by the keyboard, as in any combo box: up to the first, then down.
        await this.click(...controls.Clj);
        for (let i = 0; i < connections.length; ++i) {
            await this.page.keyboard.press('ArrowUp');
        }
        for (let i = 0; i < connections.indexOf(connection); ++i) {
            await this.page.keyboard.press('ArrowDown');
        }
    }

    async display() {
        await this.click(...controls.显示);
        await this.page.waitForTimeout(100);
    }

    // The window as it looks now, client area only.
    async look() {
        return this.page.screenshot({ clip: { x: this.origin.x, y: this.origin.y,
            width: clientWidth, height: clientHeight } });
    }
}

function desktopAnswers() {
    const output = execFileSync(answersProgram, lookups.flat(), { encoding: 'utf8' });
    return output.trim().split('\n').map((line) => JSON.parse(line));
}

test('the page: Chinese, titled, and the window at its size, centred, with its title bar', async () => {
    const { context, page } = await openPage();
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    assert.equal(await page.title(), '平键与键槽尺寸查询 – Vantrel');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'zh-CN');
    await page.waitForTimeout(500);
    const frame = await windowFrame(page, 1);
    const border = (frame.width - clientWidth) / 2;
    assert.ok(border >= 0 && border <= 8, `frame ${frame.width} px wide for a ${clientWidth} px window`);
    const titleBar = frame.height - clientHeight - 2 * border;
    assert.ok(titleBar >= 16 && titleBar <= 40, `title bar ${titleBar} px high`);
    const centre = { x: frame.left + frame.width / 2, y: frame.top + frame.height / 2 };
    assert.ok(Math.abs(centre.x - frame.canvas.width / 2) <= 3, `centre x ${centre.x} of ${frame.canvas.width}`);
    assert.ok(Math.abs(centre.y - frame.canvas.height / 2) <= 3, `centre y ${centre.y} of ${frame.canvas.height}`);
    await context.close();
});

test('typing, Enter and Tab as on the desktop: Enter in the diameter runs nothing', async () => {
    const { context, page } = await openPage();
    await page.waitForTimeout(300);
    const window = new Window(page, await windowFrame(page, 1));
    // The diameter has the focus with its text selected: typing replaces it.
    await page.keyboard.type('30');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Tab'); // onto the key section, still empty
    await page.keyboard.press('Control+A');
    assert.equal(await window.copied(), '(nothing copied)');
    await window.click(...controls.显示);
    await page.waitForTimeout(100);
    assert.equal(await window.field('TJ'), '8×7');
    await context.close();
});

test('lookups across the bands and connections give the desktop program\'s answers', async () => {
    const { context, page } = await openPage();
    await page.waitForTimeout(300);
    const window = new Window(page, await windowFrame(page, 1));
    const answers = desktopAnswers();
    for (const [index, [diameter, connection]] of lookups.entries()) {
        const expected = answers[index];
        await window.enter(diameter, connection);
        const earlier = await window.look();
        await window.display();
        if (expected.message) {
            // The message covers the middle of the window until Enter closes it; then the
            // window looks as before, for a refused diameter changes nothing.
            const withMessage = await window.look();
            await page.keyboard.press('Enter');
            await page.waitForTimeout(150);
            const closed = await window.look();
            const [shown, gone] = await measured([earlier, withMessage, closed],
                (a, b, c) => [meanDifference(a, b), meanDifference(a, c)]
                    .map((value) => Math.round(value * 1e4) / 1e4));
            assert.ok(shown > 0.01, `${diameter}: no message over the window (${shown})`);
            assert.ok(gone < 0.005, `${diameter}: the message stayed, or a field changed (${gone})`);
        }
        for (const name of Object.keys(resultBoxes)) {
            assert.equal(await window.field(name), expected.shown[name] || '(nothing copied)',
                `${name} after ${diameter} ${connection}`);
        }
    }
    await context.close();
});

test('at a device pixel ratio of 2: the same size, the drawing at twice the resolution', async () => {
    const { context, page } = await openPage({ ratio: 2 });
    await page.waitForTimeout(500);
    const frame = await windowFrame(page, 2);
    assert.ok(Math.abs(frame.width - clientWidth) <= 16, `frame ${frame.width} CSS px wide`);
    // The drawing's inner area, 2 px in from the client area's corner, against the 2x rendition.
    const client = clientOrigin(frame);
    const shot = await page.screenshot({
        clip: { x: client.x + 2, y: client.y + 2, width: 213, height: 421 } });
    const rendition = readFileSync(new URL('../../resources/reference_drawing_2x.png', import.meta.url));
    const difference = await measured([shot, rendition], meanDifference);
    assert.ok(difference < 0.01, `mean difference ${difference.toFixed(4)} from the 2x drawing`);
    await page.screenshot({ path: path.join(dist, '..', 'web-ratio-2.png') });
    await context.close();
});

test('a second visit opens offline, from the service worker\'s cache', async () => {
    const { context, page } = await openPage();
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => Boolean(navigator.serviceWorker.controller));
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, { timeout: 60000 });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    await page.waitForTimeout(300);
    const window = new Window(page, await windowFrame(page, 1));
    await window.run('50', '一般键联接');
    assert.equal(await window.field('TJ'), '14×9');
    await context.close();
});

test('without WebAssembly, or when a file does not load, the page says so in Chinese', async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => { delete window.WebAssembly; });
    const { page } = await openPage({ context });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'problem');
    assert.match(await page.locator('#problem').innerText(), /不支持 WebAssembly/);
    await context.close();

    const broken = await browser.newContext();
    await broken.route(/\.wasm$/, (route) => route.fulfill({ status: 404, body: '' }));
    const { page: brokenPage } = await openPage({ context: broken });
    assert.equal(await brokenPage.evaluate(() => document.body.dataset.state), 'problem');
    assert.match(await brokenPage.locator('#problem').innerText(), /无法载入/);
    await broken.close();
});

test('退出 ends the program, and the page says so', async () => {
    const { context, page } = await openPage();
    await page.waitForTimeout(300);
    const window = new Window(page, await windowFrame(page, 1));
    await window.click(...controls.退出);
    await page.waitForFunction(() => document.body.dataset.state !== 'running', null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
    assert.match(await page.locator('#problem').innerText(), /已退出/);
    await context.close();
});

test('nothing was asked of another origin', () => {
    assert.ok(requests.length > 0);
    const foreign = requests.filter((url) => !url.startsWith(origin) && !url.startsWith('data:'));
    assert.deepEqual(foreign, []);
});
