// The browser program in Debian's Firefox ESR, driven by puppeteer-core over WebDriver BiDi:
// dist/web served on 127.0.0.1, the page loaded, a lookup typed in and every result box read
// back through the clipboard (Ctrl+A, Ctrl+C) against the desktop program's answers
// (answers.cpp), digits and Chinese committed as an input method commits them, the out-of-range
// message, and a second visit with the server gone, from the service worker's cache. One
// browser start, one page, the steps in a user's order.
// (The whole test runs in Chromium: browser.test.mjs.)
//
// Environment: VANTREL_WEB_DIST (the folder), VANTREL_ANSWERS (the answers program),
// VANTREL_FIREFOX (the browser; default: firefox-esr on PATH), VANTREL_FIREFOX_DISPLAY (an X
// display to open Firefox's window on instead of running it headless: headless Firefox has no
// WebGL, which a Qt that draws only through WebGL needs).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { clientHeight, clientWidth, controls, connections, defaultResultBoxWidth,
    focusedInPage, meanDifference, resultBoxes, twips } from './form.mjs';
import { clipboardSettled, drawn, until, watchClipboardWrites, windowShown } from './observe.mjs';
import { desktopAnswers } from './desktop-answers.mjs';
import { serve } from './serve.mjs';

const dist = process.env.VANTREL_WEB_DIST;
const browserPath = process.env.VANTREL_FIREFOX ||
    execFileSync('sh', ['-c', 'command -v firefox-esr'], { encoding: 'utf8' }).trim();
const display = process.env.VANTREL_FIREFOX_DISPLAY;

// A step that never answers fails its test rather than stalling the run.
const limit = { timeout: 120000 };

let server;
let browser;
let page;
let onPage; // the window on the page
let home;
const pageErrors = [];
const requests = [];

before(async () => {
    server = await serve(dist);
    // A home of its own, removed afterwards: besides the profile (a fresh one, which puppeteer
    // makes) Firefox keeps a cache under the home, which for root in CI is the machine's own.
    home = mkdtempSync(path.join(os.tmpdir(), 'vantrel-firefox-home-'));
    browser = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: browserPath,
        headless: !display,
        // Puppeteer waits 30 s for Firefox to answer; once in a few dozen starts on a busy
        // machine that was not enough.
        timeout: 90000,
        defaultViewport: { width: 1000, height: 700 },
        env: { ...process.env, HOME: home, XDG_CACHE_HOME: path.join(home, '.cache'),
            MOZ_CRASHREPORTER_DISABLE: '1', ...(display ? { DISPLAY: display } : {}) },
    });
    page = await browser.newPage();
    await page.evaluateOnNewDocument(watchClipboardWrites);
    page.on('pageerror', (error) => pageErrors.push(String(error)));
    page.on('request', (request) => requests.push(request.url()));
});

after(async () => {
    await browser?.close();
    server?.stop();
    if (home) {
        rmSync(home, { recursive: true, force: true });
    }
});

// Waits for the page to leave its loading state and says what it shows then.
async function loaded() {
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', { timeout: 60000 });
    return page.evaluate(() => ({ state: document.body.dataset.state,
        problem: document.getElementById('problem').textContent }));
}

// Screenshots (base64 PNG) decoded in the page and handed to `measure` as ImageData.
async function measured(pngs, measure) {
    return page.evaluate(async (images, source) => {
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
        return new Function('images', source)(decoded);
    }, pngs, `const meanDifference = ${meanDifference};
        return (${measure})(...images);`);
}

class Window {
    // Qt's window on the page, in the screen's shadow root: its frame, its client area (the
    // window's canvas) and the screen's box, in CSS pixels.
    static async find() {
        const boxes = await page.evaluate(() => {
            const root = document.querySelector('#qt-shadow-container').shadowRoot;
            const box = (element) => {
                const { x, y, width, height } = element.getBoundingClientRect();
                return { x, y, width, height };
            };
            return { frame: box(root.querySelector('.qt-window')),
                client: box(root.querySelector('canvas.qt-window-content')),
                screen: box(document.getElementById('screen')) };
        });
        return new Window(boxes);
    }

    constructor(boxes) {
        this.boxes = boxes;
        this.origin = boxes.client;
    }

    async click(left, top, width = defaultResultBoxWidth, height = 270) {
        await page.mouse.click(this.origin.x + twips(left + width / 2),
            this.origin.y + twips(top + height / 2));
    }

    async control(key) {
        await page.keyboard.down('Control');
        await page.keyboard.press(key);
        await page.keyboard.up('Control');
    }

    // What Ctrl+C puts on the clipboard, read once every write Qt began has landed; the mark
    // goes down only once the writes of the copy before have (a box that copies nothing leaves
    // the mark).
    async copied() {
        await clipboardSettled(page);
        await page.evaluate(() => navigator.clipboard.writeText('(nothing copied)'));
        await this.control('KeyC');
        await clipboardSettled(page);
        return (await page.evaluate(() => navigator.clipboard.readText())) || '(nothing copied)';
    }

    // What Ctrl+C copies once it is `expected`, the box read again until it is (at most 15 s).
    async copiedShowing(expected) {
        return until(async () => {
            await this.control('KeyA');
            return this.copied();
        }, (text) => text === expected);
    }

    async field(name) {
        const [left, top, width] = resultBoxes[name];
        await this.click(left, top, width);
        await this.control('KeyA');
        return this.copied();
    }

    async fields() {
        const shown = {};
        for (const name of Object.keys(resultBoxes)) {
            shown[name] = await this.field(name);
        }
        return shown;
    }

    async run(diameter, connection) {
        await this.enter(diameter, connection);
        await this.display();
    }

    // The diameter typed over the old one, the connection chosen by the keyboard (up to the
    // first, then down).
    async enter(diameter, connection) {
        await this.click(...controls.TD);
        await this.control('KeyA');
        await page.keyboard.type(diameter);
        await this.click(...controls.Clj);
        for (let i = 0; i < connections.length; ++i) {
            await page.keyboard.press('ArrowUp');
        }
        for (let i = 0; i < connections.indexOf(connection); ++i) {
            await page.keyboard.press('ArrowDown');
        }
    }

    async display() {
        await this.click(...controls.显示);
        await drawn(page);
    }

    // The client area as it looks now (base64 PNG).
    async look() {
        return page.screenshot({ encoding: 'base64', clip: { x: this.origin.x, y: this.origin.y,
            width: clientWidth, height: clientHeight } });
    }

    // How far the client area looks from `earlier` once `done` holds of that difference, looked
    // at again until it does (at most 15 s: a slow machine draws late).
    async differenceFrom(earlier, done) {
        return until(async () => measured([earlier, await this.look()], (a, b) => meanDifference(a, b)), done);
    }
}

// In the order the tests look up: a field that a lookup does not write keeps the last one's text.
const [fiftyLoose, fifty, sixHundred] = desktopAnswers(['50', '较松键联接'], ['50', '一般键联接'],
    ['600', '一般键联接']);

test('the page loads in Firefox and shows the window, centred', limit, async () => {
    await page.goto(`${server.origin}/`);
    const shown = await loaded();
    assert.equal(shown.state, 'running', `the page shows "${shown.problem}" instead of the program` +
        (display ? '' : ' in headless Firefox, which has no WebGL: a build whose Qt draws only' +
            ' through WebGL is tested with VANTREL_FIREFOX_DISPLAY set'));
    assert.equal(await page.title(), '平键与键槽尺寸查询 – Vantrel');
    await windowShown(page);
    onPage = await Window.find();
    const { frame, client, screen } = onPage.boxes;
    assert.deepEqual([client.width, client.height], [clientWidth, clientHeight]);
    const border = (frame.width - clientWidth) / 2;
    assert.ok(border >= 0 && border <= 8, `frame ${frame.width} px wide for a ${clientWidth} px window`);
    const centre = frame.x + frame.width / 2;
    assert.ok(Math.abs(centre - (screen.x + screen.width / 2)) <= 3,
        `centre x ${centre} of ${screen.x}+${screen.width}`);
    await page.screenshot({ path: path.join(dist, '..', 'web-firefox.png') });
});

// Text committed as an input method commits it. WebDriver BiDi has no composition: its key
// actions are key presses, whatever character they carry. What Firefox offers is the editor's
// insertText, which fires the beforeinput and input events ("insertText") that a commit of
// pinyin, Wubi or a phone's keyboard fires: the whole text at once, as the input method commits
// a phrase, or one character at a time through puppeteer's keyboard.sendCharacter (the same
// command, a character per call).
// Each into an emptied box, so that a commit that never lands leaves it empty; each diameter
// then looked up with the loose connection, the first over a window that shows no result yet.
const commits = [
    // [case, control, commits, text then in the control]
    ['Chinese committed at once', 'Clj', ['较松键联接'], '较松键联接'],
    ['full-width digits committed at once', 'TD', ['５０'], '５０'],
    ['two digits committed at once', 'TD', ['50'], '50'],
    ['digits committed one at a time', 'TD', [...'50'], '50'],
];

function focusedElement() {
    return page.evaluate(focusedInPage);
}

test('text committed by an input method lands once, as committed, and is looked up', limit, async () => {
    assert.ok(onPage, 'no window on the page');
    for (const [name, control, texts, expected] of commits) {
        await onPage.click(...controls[control]);
        assert.deepEqual(await until(focusedElement, (element) => element.editable), { tag: 'INPUT', editable: true },
            `${name}: the browser's focus after a click on ${control}`);
        await onPage.control('KeyA');
        await page.keyboard.press('Backspace');
        for (const text of texts) {
            if (texts.length > 1) {
                await page.keyboard.sendCharacter(text);
            } else {
                await page.evaluate((committed) => {
                    document.execCommand('insertText', false, committed);
                }, text);
            }
        }
        assert.equal(await onPage.copiedShowing(expected), expected, `${name}: the text in ${control}`);
        if (control === 'TD') {
            await onPage.display();
            assert.deepEqual(await onPage.fields(), fiftyLoose.shown, `${name}: the results`);
        }
    }
});

test('50 with the normal connection gives the desktop program\'s answers', limit, async () => {
    assert.ok(onPage, 'no window on the page');
    assert.equal(fifty.message, '');
    await onPage.run('50', '一般键联接');
    assert.deepEqual(await onPage.fields(), fifty.shown);
});

test('600 shows the out-of-range message; Enter closes it and the results stay', limit, async () => {
    assert.ok(onPage, 'no window on the page');
    assert.notEqual(sixHundred.message, '');
    await onPage.enter('600', '一般键联接');
    const earlier = await onPage.look();
    await onPage.display();
    const shown = await onPage.differenceFrom(earlier, (difference) => difference > 0.01);
    assert.ok(shown > 0.01, `no message over the window (${shown})`);
    await page.screenshot({ path: path.join(dist, '..', 'web-firefox-message.png') });
    await page.keyboard.press('Enter');
    const gone = await onPage.differenceFrom(earlier, (difference) => difference < 0.005);
    assert.ok(gone < 0.005, `the message stayed, or a field changed (${gone})`);
    assert.deepEqual(await onPage.fields(), sixHundred.shown);
});

test('a second visit opens with the server gone, from the service worker\'s cache', limit, async () => {
    await page.waitForFunction(() => Boolean(navigator.serviceWorker.controller), { timeout: 20000 });
    server.stop();
    await page.reload();
    const shown = await loaded();
    assert.equal(shown.state, 'running', `offline, the page shows "${shown.problem}"`);
    await windowShown(page);
    const offline = await Window.find();
    await offline.run('50', '一般键联接');
    assert.deepEqual(await offline.fields(), fifty.shown);
});

test('no page error, and nothing asked of another origin', () => {
    assert.deepEqual(pageErrors, []);
    assert.ok(requests.length > 0);
    const foreign = requests.filter((url) => !url.startsWith(server.origin) &&
        !url.startsWith('data:') && !url.startsWith(`blob:${server.origin}/`));
    assert.deepEqual(foreign, []);
});
