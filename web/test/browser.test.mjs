// The browser program as a user meets it: dist/web served on 127.0.0.1, opened in Debian's
// Chromium (headless, driven by playwright-core), the window found on the page, typed into,
// clicked, and each result field read back through the clipboard (Ctrl+A, Ctrl+C), then
// compared with the desktop program's own answers (answers.cpp).
//
// Environment: VANTREL_WEB_DIST (the folder), VANTREL_ANSWERS (the answers program),
// VANTREL_CHROMIUM (the browser; default: chromium on PATH).
import { after, afterEach, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium, devices } from 'playwright-core';
import { clientHeight, clientWidth, controls, connections, defaultResultBoxWidth,
    focusedInPage, meanDifference, resultBoxes, twips } from './form.mjs';
import { clipboardSettled, drawn, until, watchClipboardWrites, windowShown } from './observe.mjs';
import { serve } from './serve.mjs';
import { inPlaywrightPage, workerKeeps } from './service-worker.mjs';

const dist = process.env.VANTREL_WEB_DIST;
const nextDist = process.env.VANTREL_WEB_DIST_NEXT; // the next release of the same program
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

// What the server serves, and how it says how long its files stay fresh: none of a
// Cache-Control by default (as python3 -m http.server), with a Last-Modified and answers to
// If-Modified-Since, as static servers give.
const serving = { folder: dist, cacheControl: undefined, lastModified: new Date() };

before(async () => {
    server = await serve(serving);
    origin = server.origin;
    browser = await chromium.launch({
        executablePath: browserPath,
        // WebGL in software where there is no GPU, as on a headless machine (Qt draws without
        // it; the page's other checks run with it, as most browsers have it); no calls home.
        args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
});

// What a test leaves open when it fails (its pages go on running) is closed before the next.
afterEach(async () => {
    await Promise.all(browser.contexts().map((context) => context.close().catch(() => {})));
});

after(async () => {
    await browser?.close();
    server?.stop();
});

async function openPage({ ratio = 1, context } = {}) {
    context ??= await browser.newContext({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: ratio });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
    await context.addInitScript(watchClipboardWrites);
    const page = await context.newPage();
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, { timeout: 60000 });
    await shownIfRunning(page);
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
        `const meanDifference = ${meanDifference};
        return (${measure})(...images);`]);
    await helper.close();
    return result;
}

// How many windows of the program are on the page (its popups and message are windows too).
function qtWindows(page) {
    return () => page.evaluate(() => document.querySelector('#qt-shadow-container')
        ?.shadowRoot?.querySelectorAll('.qt-window').length ?? 0);
}

// The window's look once `accept` takes its mean difference from `earlier`, looked at again until
// it does (at most 15 s): { shot, difference }.
async function lookUntil(window, earlier, accept) {
    return until(async () => {
        const shot = await window.look();
        const [difference] = await measured([earlier, shot], (a, b) => [meanDifference(a, b)]);
        return { shot, difference: Math.round(difference * 1e4) / 1e4 };
    }, ({ difference }) => accept(difference));
}

// The window on the page: its frame (Qt's page elements around the window) and its client area
// (the canvas Qt draws the window into), in CSS pixels of the page, and the screen's box.
async function windowFrame(page) {
    const window = page.locator('.qt-window').first();
    await window.waitFor();
    const [frame, client, screen] = await Promise.all([window.boundingBox(),
        window.locator('canvas.qt-window-content').boundingBox(),
        page.locator('#screen').boundingBox()]);
    return { ...frame, client, screen };
}

class Window {
    constructor(page, frame) {
        this.page = page;
        this.origin = frame.client;
    }

    // A control's middle on the page, from its place in the form (in twips).
    at(left, top, width = defaultResultBoxWidth, height = 270) {
        return { x: this.origin.x + twips(left + width / 2), y: this.origin.y + twips(top + height / 2) };
    }

    async click(...place) {
        const { x, y } = this.at(...place);
        await this.page.mouse.click(x, y);
    }

    async tap(...place) {
        const { x, y } = this.at(...place);
        await this.page.touchscreen.tap(x, y);
    }

    // What Ctrl+C copies; an empty field copies nothing (Qt hands the browser an empty text).
    // Qt has taken the key once the press returns; the copy is read once every write it began
    // has landed, and the mark goes down only once the writes of the copy before have.
    async copied() {
        await clipboardSettled(this.page);
        await this.page.evaluate(() => navigator.clipboard.writeText('(nothing copied)'));
        await this.page.keyboard.press('Control+C');
        await clipboardSettled(this.page);
        return (await this.page.evaluate(() => navigator.clipboard.readText())) || '(nothing copied)';
    }

    async field(name) {
        const [left, top, width] = resultBoxes[name];
        await this.click(left, top, width);
        await this.page.keyboard.press('Control+A');
        return this.copied();
    }

    // What a box copies once it shows `expected`, read again until it does (at most 15 s): a
    // text typed by an input method lands as the browser hands it over.
    async fieldShowing(name, expected) {
        return until(() => this.field(name), (text) => text === expected);
    }

    async copiedShowing(expected) {
        return until(async () => {
            await this.page.keyboard.press('Control+A');
            return this.copied();
        }, (text) => text === expected);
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
        await drawn(this.page);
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
    const frame = await windowFrame(page);
    assert.deepEqual([frame.client.width, frame.client.height], [clientWidth, clientHeight]);
    const border = (frame.width - clientWidth) / 2;
    assert.ok(border >= 0 && border <= 8, `frame ${frame.width} px wide for a ${clientWidth} px window`);
    const titleBar = frame.height - clientHeight - 2 * border;
    assert.ok(titleBar >= 16 && titleBar <= 40, `title bar ${titleBar} px high`);
    const centre = { x: frame.x + frame.width / 2, y: frame.y + frame.height / 2 };
    const screenCentre = { x: frame.screen.x + frame.screen.width / 2, y: frame.screen.y + frame.screen.height / 2 };
    assert.ok(Math.abs(centre.x - screenCentre.x) <= 3, `centre x ${centre.x}, the screen's ${screenCentre.x}`);
    assert.ok(Math.abs(centre.y - screenCentre.y) <= 3, `centre y ${centre.y}, the screen's ${screenCentre.y}`);
    // Drawn there: the client area is not the screen's background.
    const shot = await page.screenshot({ clip: frame.client });
    const plain = await page.screenshot({ clip: { ...frame.screen, width: 4, height: 4 } });
    const drawn = await measured([shot, plain], (image, background) => {
        let differing = 0;
        for (let i = 0; i < image.data.length; i += 4) {
            differing += Math.abs(image.data[i] - background.data[0]) +
                Math.abs(image.data[i + 1] - background.data[1]) > 24 ? 1 : 0;
        }
        return differing / (image.width * image.height);
    });
    assert.ok(drawn > 0.3, `the window's client area looks like the page (${drawn} differs)`);
    await context.close();
});

test('typing, Enter and Tab as on the desktop: Enter in the diameter runs nothing', async () => {
    const { context, page } = await openPage();
    const window = new Window(page, await windowFrame(page));
    // The diameter has the focus with its text selected: typing replaces it.
    await page.keyboard.type('30');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Tab'); // onto the key section, still empty
    await page.keyboard.press('Control+A');
    assert.equal(await window.copied(), '(nothing copied)');
    await window.click(...controls.显示);
    assert.equal(await window.field('TJ'), '8×7');
    await context.close();
});

test('lookups across the bands and connections give the desktop program\'s answers', async () => {
    const { context, page } = await openPage();
    const window = new Window(page, await windowFrame(page));
    const answers = desktopAnswers();
    for (const [index, [diameter, connection]] of lookups.entries()) {
        const expected = answers[index];
        await window.enter(diameter, connection);
        const earlier = await window.look();
        await window.display();
        if (expected.message) {
            // The message covers the middle of the window until Enter closes it; then the
            // window looks as before, for a refused diameter changes nothing.
            const shown = (await lookUntil(window, earlier, (difference) => difference > 0.01)).difference;
            await page.keyboard.press('Enter');
            const gone = (await lookUntil(window, earlier, (difference) => difference < 0.005)).difference;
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

// The identities the input test runs under: a desktop browser, an Android phone and an iPhone
// (their user agent, touch, viewport and pixel ratio; Chromium's engine under each).
const identities = {
    desktop: { viewport: { width: 1000, height: 700 } },
    Android: devices['Pixel 7'],
    iPhone: devices['iPhone 13'],
};

// What an input method does, through the browser's own input route (CDP): a composition shown
// as it is typed, then the text committed.
const imeCases = [
    // [case, control, compositions shown on the way, committed text]
    ['digits composed, then committed', 'TD', ['5', '50'], '50'],
    ['full-width digits committed at once', 'TD', [], '５０'],
    ['two digits committed at once', 'TD', [], '30'],
    ['Chinese composed in pinyin, then committed', 'Clj', ['jiao', '较松'], '较松键联接'],
];

function focusedElement(page) {
    return page.evaluate(focusedInPage);
}

for (const [identity, device] of Object.entries(identities)) {
    test(`input methods and taps on ${identity === 'desktop' ? 'a desktop' : `an ${identity}`}: ` +
        'committed text lands once, as committed; a tap on 显示 looks up', async () => {
        const { defaultBrowserType, ...settings } = device; // eslint-disable-line no-unused-vars
        const context = await browser.newContext(settings);
        const { page } = await openPage({ context });
        const window = new Window(page, await windowFrame(page));
        const cdp = await context.newCDPSession(page);
        const touch = Boolean(settings.hasTouch);
        const press = (name) => (touch ? window.tap(...controls[name]) : window.click(...controls[name]));
        for (const [name, control, compositions, committed] of imeCases) {
            await press(control);
            assert.deepEqual(await until(() => focusedElement(page), (element) => element.editable),
                { tag: 'INPUT', editable: true },
                `${name}: the browser's focus after a ${touch ? 'tap' : 'click'} on ${control}`);
            await page.keyboard.press('Control+A');
            for (const text of compositions) {
                await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length,
                    selectionEnd: text.length });
            }
            await cdp.send('Input.insertText', { text: committed });
            assert.equal(await window.copiedShowing(committed), committed, `${name}: the text in ${control}`);
        }
        // The last commits left 30 in TD and the loose connection in Clj.
        await press('显示');
        const [expected] = execFileSync(answersProgram, ['30', '较松键联接'], { encoding: 'utf8' })
            .trim().split('\n').map((line) => JSON.parse(line));
        for (const name of ['TJ', 'T轴s', 'T毂x']) {
            assert.equal(await window.fieldShowing(name, expected.shown[name]), expected.shown[name],
                `${name} after a tap on 显示`);
        }
        await context.close();
    });
}

// The screens the page is met on, from the narrowest phone up: [name, width, height, ratio, touch]
const screens = [
    ['phone-320x568', 320, 568, 2, true], ['phone-360x640', 360, 640, 3, true],
    ['phone-390x844', 390, 844, 3, true], ['tablet-768x1024', 768, 1024, 2, true],
    ['laptop-1280x800', 1280, 800, 1, false], ['desktop-1920x1080', 1920, 1080, 1, false],
];

// The window as a width×height screen shows the page: seen whole and centred at the zoom the
// browser shows the page at, that zoom 1 from 768×500 CSS px up, pinch-zoom allowed, and drawn
// crisp (Qt draws the window at the device's own pixels at that zoom). Gives the window's frame.
async function assertShownWhole(page, { width, height, ratio }, what) {
    const frame = await windowFrame(page);
    // The page's layout and how far the browser zooms it out to show it whole.
    const view = await page.evaluate(() => ({ width: document.documentElement.clientWidth,
        scale: window.visualViewport.scale, viewport: document.querySelector('meta[name=viewport]').content }));
    assert.doesNotMatch(view.viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/, `${what}: pinch-zoom is allowed`);
    const shown = { left: 0, right: width / view.scale };
    assert.ok(frame.x >= shown.left && frame.x + frame.width <= shown.right,
        `${what}: window ${frame.x}..${frame.x + frame.width} on a page shown ${shown.left}..${shown.right}`);
    assert.ok(frame.y >= 0 && frame.y + frame.height <= height / view.scale,
        `${what}: window ${frame.y}..${frame.y + frame.height} on a page shown 0..${height / view.scale}`);
    assert.ok(Math.abs(frame.x + frame.width / 2 - view.width / 2) <= 3,
        `${what}: centred across (window ${frame.x}..${frame.x + frame.width}, page ${view.width} wide)`);
    assert.ok(Math.abs(frame.y + frame.height / 2 - (frame.screen.y + frame.screen.height / 2)) <= 3,
        `${what}: centred down (window ${frame.y}..${frame.y + frame.height}, ` +
        `screen ${frame.screen.y}..${frame.screen.y + frame.screen.height})`);
    // A phone on its side may be as wide, but too low for the window at its own size.
    if (width >= 768 && height >= 500) {
        assert.equal(view.scale, 1, `${what}: at its own size`);
    }
    const backing = await page.locator('.qt-window canvas.qt-window-content').first()
        .evaluate((canvas) => [canvas.width, canvas.height]);
    const shownPixels = [clientWidth, clientHeight].map((size) => size * ratio * view.scale);
    assert.ok(backing.every((size, i) => Math.abs(size - shownPixels[i]) <= 2),
        `${what}: a canvas of ${backing} pixels shown over ${shownPixels.map(Math.round)} device pixels`);
    return frame;
}

for (const [name, width, height, ratio, touch] of screens) {
    test(`a ${width}×${height} screen (${name.split('-')[0]}): the whole window visible and centred, zoomable; 显示 looks up`, async () => {
        const context = await browser.newContext({ viewport: { width, height }, screen: { width, height },
            deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch });
        const { page } = await openPage({ context });
        const frame = await assertShownWhole(page, { width, height, ratio }, name);
        await page.screenshot({ path: path.join(dist, '..', `web-${name}.png`) });
        const window = new Window(page, frame);
        const press = (control) => (touch ? window.tap(...controls[control]) : window.click(...controls[control]));
        await press('TD');
        await page.keyboard.press('Control+A');
        await page.keyboard.type('50');
        await press('显示');
        assert.equal(await window.fieldShowing('TJ', '14×9'), '14×9');
        await context.close();
    });
}

// Phones and a tablet turned after the page loaded, to landscape and back: [name, width, height,
// ratio] of the upright screen (Chromium's device emulation: the screen and the page's view
// turn together, as when a phone is turned).
const turnedScreens = [
    ['phone-390x844', 390, 844, 3], ['phone-320x568', 320, 568, 2], ['tablet-768x1024', 768, 1024, 2],
];

for (const [name, width, height, ratio] of turnedScreens) {
    test(`a ${width}×${height} screen turned to landscape and back: the window whole, centred and crisp on every side; a tap on 显示 looks up`, async () => {
        const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio,
            isMobile: true, hasTouch: true });
        const { page } = await openPage({ context });
        const sides = [['upright', width, height], ['landscape', height, width], ['upright-again', width, height]];
        let frame;
        for (const [side, sideWidth, sideHeight] of sides) {
            if (side !== 'upright') {
                await page.setViewportSize({ width: sideWidth, height: sideHeight });
            }
            // The page fitted anew and the window centred again and redrawn as the screen
            // turned: looked at until it is, then checked.
            const screen = { width: sideWidth, height: sideHeight, ratio };
            await until(() => assertShownWhole(page, screen, side).then(() => true, () => false), Boolean);
            frame = await assertShownWhole(page, screen, `${name} ${side}`);
            await page.screenshot({ path: path.join(dist, '..', `web-turned-${name}-${side}.png`) });
        }
        const window = new Window(page, frame);
        await window.tap(...controls.TD);
        await page.keyboard.press('Control+A');
        await page.keyboard.type('50');
        await window.tap(...controls.显示);
        assert.equal(await window.fieldShowing('TJ', '14×9'), '14×9');
        await context.close();
    });
}

// Fingers put down on the screen at `from`, moved in steps to `to` and lifted (CDP's touch
// input, which the browser takes as a real screen's: its gestures, and touch-action).
// How far the gesture takes the page varies (a busy machine delivers the moves later, and the
// browser reads another speed): the tests read where the view came to rest.
async function moveFingers(cdp, from, to) {
    const points = (share) => from.map(({ x, y }, i) => ({ id: i + 1,
        x: x + (to[i].x - x) * share, y: y + (to[i].y - y) * share }));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(0) });
    for (let step = 1; step <= 20; ++step) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(step / 20) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The page's view once `moved` holds of it and it has come to rest: the same in `readings`
// readings a frame apart.
async function viewAtRest(page, view, moved, readings = 2) {
    const seen = [];
    return until(async () => {
        await drawn(page);
        return view();
    }, (now) => {
        seen.push(JSON.stringify(now));
        const last = seen.slice(-readings);
        return last.length === readings && last.every((reading) => reading === last[0]) && moved(now);
    });
}

// The connection box's arrow, right of its edit part.
const connectionArrow = [3360 + 1080 + 1335 - 300, 2520 + 240, 300, 300];

// A press on the connection box's arrow opens its list; its release where it was leaves the
// list open however late it comes. Qt closed the list on a release more than a double-click
// interval (400 ms) after the list showed, as if it were one outside the list: on a busy
// machine or a slow phone, the lift of a quick tap is handled that late.
test('the connection list opened by a press on its arrow stays open once the press is released, however long it was held', async () => {
    const { context, page } = await openPage();
    const cdp = await context.newCDPSession(page);
    const window = new Window(page, await windowFrame(page));
    const names = formAccessibleNames();
    const connection = async () => (await accessibilityTree(cdp))
        .find(([role, name]) => role === 'combobox' && name === names.Clj)?.[2];
    const before = await connection();
    assert.notEqual(before, '较紧键联接');
    const { x, y } = window.at(...connectionArrow);
    await page.mouse.move(x, y);
    await page.mouse.down();
    assert.ok(await until(qtWindows(page), (count) => count > 1) > 1, 'no list while the arrow is pressed');
    // The press is held, as input: a second, well beyond the interval.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await page.mouse.up();
    // Its third entry, three rows under the box: chosen by a click where the open list shows it.
    const [editLeft, editTop, editWidth, editHeight] = controls.Clj;
    await window.click(editLeft, editTop + 3 * 270 + 45, editWidth, editHeight);
    assert.equal(await until(connection, (value) => value === '较紧键联接'), '较紧键联接',
        'the connection after a held press on the arrow, its release and a click on 较紧键联接');
    const shownWindows = () => page.evaluate(() => [...document.querySelector('#qt-shadow-container')
        .shadowRoot.querySelectorAll('.qt-window')].filter((element) => element.checkVisibility()).length);
    assert.equal(await until(shownWindows, (count) => count === 1), 1, 'the list stayed open after the choice');
    await context.close();
});

test('on a phone, two fingers pinched over the window zoom the page; zoomed in, one finger pans it, and taps still reach the controls', async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
        isMobile: true, hasTouch: true });
    const { page } = await openPage({ context });
    const frame = await windowFrame(page);
    const cdp = await context.newCDPSession(page);
    const view = () => page.evaluate(() => ({ scale: visualViewport.scale, left: visualViewport.pageLeft,
        top: visualViewport.pageTop }));
    const before = await view();
    // Over the window's controls, in the pixels of the view the browser shows (the page zoomed
    // out), two fingers spread apart.
    const over = { x: (frame.client.x + frame.client.width * 0.7) * before.scale,
        y: (frame.client.y + frame.client.height * 0.5) * before.scale };
    await moveFingers(cdp, [{ x: over.x - 20, y: over.y }, { x: over.x + 20, y: over.y }],
        [{ x: over.x - 100, y: over.y }, { x: over.x + 100, y: over.y }]);
    const zoomed = await viewAtRest(page, view, (now) => now.scale > before.scale * 1.2);
    assert.ok(zoomed.scale > before.scale * 1.2, `zoom ${before.scale} became ${zoomed.scale} after the pinch`);
    // Drawn anew at the pixels it is shown at now, whole: not the old canvas drawn enlarged.
    const shownPixels = [clientWidth, clientHeight].map((size) => size * Math.min(3 * zoomed.scale, 3));
    const backingSize = () => page.locator('.qt-window canvas.qt-window-content').first()
        .evaluate((canvas) => [canvas.width, canvas.height]);
    const backing = await until(backingSize, (size) => size.every((pixels, i) => Math.abs(pixels - shownPixels[i]) <= 2));
    assert.ok(backing.every((size, i) => Math.abs(size - shownPixels[i]) <= 2),
        `a canvas of ${backing} pixels for a window shown over ${shownPixels.map(Math.round)} device pixels`);
    await page.screenshot({ path: path.join(dist, '..', 'web-pinched-phone-390x844.png') });
    // One finger dragged over the window pans the zoomed page, which keeps its zoom: towards
    // whichever end of the page the view is farther from. The finger's way and the view's are
    // both in CSS pixels.
    const shown = await page.evaluate(() => [visualViewport.width, visualViewport.height]);
    const middle = { x: shown[0] / 2, y: shown[1] / 2 };
    const page_ = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
    const towards = (position, size, pageSize) => (position > (pageSize - size) / 2 ? 1 : -1);
    const drag = { x: 100 * towards(zoomed.left, shown[0], page_[0]), y: 200 * towards(zoomed.top, shown[1], page_[1]) };
    await moveFingers(cdp, [{ x: middle.x - drag.x / 2, y: middle.y - drag.y / 2 }],
        [{ x: middle.x + drag.x / 2, y: middle.y + drag.y / 2 }]);
    const panned = await viewAtRest(page, view,
        (now) => Math.hypot(now.left - zoomed.left, now.top - zoomed.top) > 50);
    assert.equal(panned.scale, zoomed.scale, 'a one-finger drag zoomed the page');
    assert.ok(Math.hypot(panned.left - zoomed.left, panned.top - zoomed.top) > 50,
        `a one-finger drag over the window left the zoomed page where it was (${JSON.stringify(zoomed)})`);
    // Each control is brought into the middle part of the view by drags over the window, as a
    // user would where the zoom shows only part of the window at a time: the browser keeps a
    // mostly upright drag to the upright (and a busy machine makes more or less of a drag), so
    // it may take more than one.
    const wellInView = (now, { x, y }) => [[x, now.left, shown[0]], [y, now.top, shown[1]]]
        .every(([at, start, size]) => at > start + size * 0.2 && at < start + size * 0.8);
    const bringIntoView = async ({ x, y }) => {
        for (let drags = 0; drags < 6; ++drags) {
            const now = await view();
            if (wellInView(now, { x, y })) {
                return;
            }
            const wanted = { left: Math.max(0, x - shown[0] / 2), top: Math.max(0, y - shown[1] / 2) };
            const way = { x: wanted.left - now.left, y: wanted.top - now.top };
            await moveFingers(cdp, [middle], [{ x: middle.x - way.x, y: middle.y - way.y }]);
            await viewAtRest(page, view, (seen) => Math.hypot(seen.left - now.left, seen.top - now.top) > 10);
        }
    };
    // The view once it has stood still for three readings a frame apart.
    const viewStill = () => viewAtRest(page, view, () => true, 3);
    // Taps still reach the window's controls: the diameter takes the focus (and a phone's
    // keyboard), the connection box opens its list, 显示 looks up.
    const window = new Window(page, frame);
    const tap = async (place, { pan = true } = {}) => {
        const { x, y } = window.at(...place);
        if (pan) {
            await bringIntoView({ x, y });
        }
        // Once the view stands still: a tap on a page still moving (a drag's fling, the browser
        // scrolling the box it focused into view) stops it and presses nothing.
        const now = await viewStill();
        assert.ok(x > now.left && x < now.left + shown[0] && y > now.top && y < now.top + shown[1],
            `${x},${y} is out of the zoomed view (${JSON.stringify(now)}, ${shown})`);
        // Touches land where the view shows them, in the view's CSS pixels. The lift is sent
        // with the touch, not once the browser has answered for it: on a busy machine that
        // answer can come later than a long press, which the browser takes for itself.
        await Promise.all([
            cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x - now.left, y: y - now.top }] }),
            cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
        ]);
    };
    await tap(controls.TD);
    assert.deepEqual(await until(() => focusedElement(page), (element) => element.editable),
        { tag: 'INPUT', editable: true }, 'after a tap on TD');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('30');
    // The connection list opens under its box; its third entry, 较紧键联接, three rows down.
    // The box and that entry are brought into view together: a drag with the list open would
    // close it.
    const [editLeft, editTop, editWidth, editHeight] = controls.Clj;
    const entry = [editLeft, editTop + 3 * 270 + 45, editWidth, editHeight];
    await bringIntoView({ x: window.at(...connectionArrow).x, y: window.at(editLeft, editTop + 2 * 270, editWidth, editHeight).y });
    const beforeArrow = await viewStill();
    await tap(connectionArrow, { pan: false });
    assert.ok(await until(qtWindows(page), (count) => count > 1) > 1,
        `no list after a tap on the connection box's arrow at ${JSON.stringify(window.at(...connectionArrow))}, ` +
        `the view ${JSON.stringify(beforeArrow)} before and ${JSON.stringify(await view())} after, ` +
        `the focus on ${JSON.stringify(await focusedElement(page))}`);
    // Tapped once the list and the view stand still (the browser may scroll the box it
    // focused into view, Qt may move the list to fit the screen).
    const listAndView = async () => JSON.stringify([await view(), await page.evaluate(() => [...document
        .querySelector('#qt-shadow-container').shadowRoot.querySelectorAll('.qt-window')]
        .map((element) => element.getBoundingClientRect()).map(({ x, y }) => [x, y]))]);
    let lastSeen;
    await until(async () => {
        await drawn(page);
        return listAndView();
    }, (seen) => {
        const still = seen === lastSeen;
        lastSeen = seen;
        return still;
    });
    await tap(entry, { pan: false });
    const names = formAccessibleNames();
    const value = async (role, name) => (await accessibilityTree(cdp))
        .find(([r, n]) => r === role && n === name)?.[2];
    const valueShowing = (role, name, expected) => until(() => value(role, name), (seen) => seen === expected);
    assert.equal(await valueShowing('combobox', names.Clj, '较紧键联接'), '较紧键联接',
        'the connection after taps on its box and list');
    await tap(controls.显示);
    const [expected] = execFileSync(answersProgram, ['30', '较紧键联接'], { encoding: 'utf8' })
        .trim().split('\n').map((line) => JSON.parse(line));
    for (const field of ['TJ', 'T轴s', 'T毂x']) {
        assert.equal(await valueShowing('textbox', names[field], expected.shown[field]), expected.shown[field],
            `${field} after a tap on 显示`);
    }
    await page.screenshot({ path: path.join(dist, '..', 'web-pinched-panned-phone-390x844.png') });
    await context.close();
});

// Each control's accessible name as the form gives it (ui/FormVantrel.ui).
function formAccessibleNames() {
    const form = readFileSync(new URL('../../ui/FormVantrel.ui', import.meta.url), 'utf8');
    const names = {};
    for (const [, name, body] of form.matchAll(/<widget class="[^"]+" name="([^"]+)">([\s\S]*?)(?=<widget |$)/g)) {
        const accessible = /<property name="accessibleName">\s*<string>([^<]*)<\/string>/.exec(body);
        if (accessible) {
            names[name] = accessible[1];
        }
    }
    return names;
}

// The page's accessibility tree as a screen reader gets it (CDP), as [role, name, value] rows.
async function accessibilityTree(cdp) {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((node) => !node.ignored).map((node) =>
        [node.role?.value, node.name?.value ?? '', node.value?.value ?? '']);
}

// The node of the page's accessibility tree with the browser's focus, as [role, name, value]:
// where a screen reader says the keyboard is.
async function focusedInTree(cdp) {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const focused = nodes.filter((node) => !node.ignored && node.role?.value !== 'RootWebArea' &&
        node.properties?.some(({ name, value }) => name === 'focused' && value.value));
    return focused.map((node) => [node.role?.value, node.name?.value ?? '', node.value?.value ?? '']);
}

// Text boxes a screen reader would land on and hear as "edit, blank".
function namelessTextBoxes(tree) {
    return tree.filter(([role, name]) => role === 'textbox' && !name);
}

test('a screen reader finds every control with its Chinese name and value, after each lookup', async () => {
    const { context, page } = await openPage();
    const cdp = await context.newCDPSession(page);
    const window = new Window(page, await windowFrame(page));
    const names = formAccessibleNames();
    // As the window opens, the diameter has the focus, and the screen reader is told so.
    assert.deepEqual(namelessTextBoxes(await accessibilityTree(cdp)), [], 'as the window opens');
    assert.deepEqual((await focusedInTree(cdp)).map(([role, name]) => [role, name]),
        [['textbox', names.TD]], 'the focus as the window opens');
    const cases = [['30', '较松键联接'], ['5.5', '一般键联接'], ['50', '一般键联接'], ['230', '较紧键联接']];
    const answers = execFileSync(answersProgram, cases.flat(), { encoding: 'utf8' })
        .trim().split('\n').map((line) => JSON.parse(line));
    for (const [index, [diameter, connection]] of cases.entries()) {
        await window.run(diameter, connection);
        const expected = answers[index];
        // The tree follows the window as the browser takes in each change Qt makes to the page:
        // read until it shows the message, or the lookup's input and every result.
        const shows = (rows, role, name, value) => rows.some(([r, n, v]) => r === role && n === name && v === value);
        const tree = await until(() => accessibilityTree(cdp), (rows) => (expected.message
            ? rows.some(([role]) => role === 'alertdialog')
            : shows(rows, 'textbox', names.TD, diameter) && shows(rows, 'combobox', names.Clj, connection) &&
                Object.keys(resultBoxes).every((field) => shows(rows, 'textbox', names[field], expected.shown[field]))));
        const find = (role, name) => tree.find(([r, n]) => r === role && n === name);
        if (expected.message) {
            // The message, announced as an alert dialog with its text and 确定.
            assert.ok(tree.some(([role]) => role === 'alertdialog'), `${diameter}: no alert dialog`);
            assert.ok(tree.some(([, name, value]) => name.includes(expected.message) ||
                value.includes(expected.message)), `${diameter}: the message's text is not in the tree`);
            assert.ok(find('button', '确定'), `${diameter}: no 确定 button`);
            await page.keyboard.press('Enter');
        }
        const after = expected.message ? await until(() => accessibilityTree(cdp),
            (rows) => !rows.some(([role]) => role === 'alertdialog') && shows(rows, 'textbox', names.TD, diameter) &&
                shows(rows, 'combobox', names.Clj, connection)) : tree;
        assert.deepEqual(namelessTextBoxes(tree), [], `after ${diameter}`);
        assert.deepEqual(namelessTextBoxes(after), [], `after ${diameter}, the message closed`);
        const row = (role, name) => after.find(([r, n]) => r === role && n === name);
        assert.deepEqual(row('textbox', names.TD), ['textbox', names.TD, diameter], 'TD');
        // The connection box, and its edit field, where a screen reader lands as it is typed in.
        assert.deepEqual(row('combobox', names.Clj), ['combobox', names.Clj, connection], 'Clj');
        assert.deepEqual(row('textbox', names.Clj), ['textbox', names.Clj, connection], 'Clj\'s edit field');
        for (const field of Object.keys(resultBoxes)) {
            assert.deepEqual(row('textbox', names[field]), ['textbox', names[field], expected.shown[field]],
                `${field} after ${diameter} ${connection}`);
        }
        for (const frame of ['Frame轴', 'Frame毂']) {
            assert.ok(row('group', expected.shown[frame]), `the caption ${expected.shown[frame]} after ${diameter}`);
        }
        for (const button of ['显示', '退出']) {
            assert.ok(row('button', button), `the button ${button}`);
        }
    }
    await context.close();
});

// Qt's own texts that the window does not set: the page carries only the part of Qt's Chinese
// translation that the window shows, so a text missing from it would come up in English.
test('the text boxes\' context menus are in Chinese, as the toolkit\'s translation gives them', async () => {
    const { context, page } = await openPage();
    const cdp = await context.newCDPSession(page);
    const window = new Window(page, await windowFrame(page));
    const menus = [
        ['TD', controls.TD, ['剪切', '复制', '粘贴', '删除', '全选']],
        ['the result box TJ (read-only)', resultBoxes.TJ, ['复制', '全选']],
    ];
    for (const [box, place, entries] of menus) {
        await window.click(...place);
        const { x, y } = window.at(...place);
        await page.mouse.click(x, y, { button: 'right' });
        // The menu's entries reach the tree one by one as it opens: read until all are there,
        // then check what was read.
        const menuItems = async () => (await accessibilityTree(cdp))
            .filter(([role]) => role === 'menuitem').map(([, name]) => name);
        const items = await until(menuItems,
            (names) => entries.every((entry) => names.some((name) => name.startsWith(entry))));
        for (const entry of entries) {
            assert.ok(items.some((name) => name.startsWith(entry)),
                `${box}: no ${entry} in its menu (${items.join(', ')})`);
        }
        assert.ok(items.length > 0 && items.every((name) => /^\p{Script=Han}/u.test(name)),
            `${box}: an entry not in Chinese (${items.join(', ')})`);
        await page.keyboard.press('Escape');
        assert.deepEqual(await until(menuItems, (names) => names.length === 0), [], `${box}: the menu stayed after Esc`);
    }
    await context.close();
});

test('at a device pixel ratio of 2: the same size, the drawing at twice the resolution', async () => {
    const { context, page } = await openPage({ ratio: 2 });
    const frame = await windowFrame(page);
    assert.deepEqual([frame.client.width, frame.client.height], [clientWidth, clientHeight]);
    // The drawing's inner area, 2 px in from the client area's corner, against the 2x rendition.
    const client = frame.client;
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
    await windowShown(page);
    const window = new Window(page, await windowFrame(page));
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
    await broken.route(/\.wasm(\.gz)?$/, (route) => route.fulfill({ status: 404, body: '' }));
    const { page: brokenPage } = await openPage({ context: broken });
    assert.equal(await brokenPage.evaluate(() => document.body.dataset.state), 'problem');
    assert.match(await brokenPage.locator('#problem').innerText(), /无法载入/);
    await broken.close();
});

test('from a server that names no WebAssembly type, the program is fetched once, compiled as it comes in', async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
    // A share that knows no .wasm: application/octet-stream, as many intranet servers send.
    // The page's own downloads of the program (its gzip copy from this plain server) are
    // counted; the service worker keeps its copy besides.
    const fetched = [];
    await context.route(/\.wasm(\.gz)?$/, async (route) => {
        if (!route.request().serviceWorker() && route.request().method() === 'GET') {
            fetched.push(route.request().url());
        }
        const response = await route.fetch();
        await route.fulfill({ response,
            headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
    });
    const complaints = [];
    context.on('console', (message) => {
        if (message.type() === 'error') {
            complaints.push(message.text());
        }
    });
    const { page } = await openPage({ context });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    await assertLooksUp(page);
    assert.equal(fetched.length, 1, `the .wasm fetched ${fetched.length} times`);
    assert.deepEqual(complaints, []);
    await context.close();
});

test('without WebGL (switched off by a policy, a GPU on the block list): the window draws and looks up', async () => {
    const withoutWebGL = await chromium.launch({
        executablePath: browserPath,
        args: ['--disable-webgl', '--disable-3d-apis', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    try {
        const { context, page } = await openPage({
            context: await withoutWebGL.newContext({ viewport: { width: 1000, height: 700 } }) });
        assert.equal(await page.evaluate(() => ['webgl', 'webgl2'].some((kind) =>
            document.createElement('canvas').getContext(kind))), false, 'WebGL is still there');
        assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
        const window = new Window(page, await windowFrame(page));
        await window.run('50', '一般键联接');
        assert.equal(await window.field('TJ'), '14×9');
        assert.equal(await window.field('T毂s'), '+0.0215');
        await context.close();
    } finally {
        await withoutWebGL.close();
    }
});

test('退出 ends the program, and the page says so', async () => {
    const { context, page } = await openPage();
    const window = new Window(page, await windowFrame(page));
    await window.click(...controls.退出);
    await page.waitForFunction(() => document.body.dataset.state !== 'running', null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
    assert.match(await page.locator('#problem').innerText(), /已退出/);
    await context.close();
});

test('after the range message closes by Enter, Esc or Space, the keyboard is back on 显示, and a screen reader hears so', async () => {
    const { context, page } = await openPage();
    const cdp = await context.newCDPSession(page);
    const window = new Window(page, await windowFrame(page, 1));
    await window.enter('5.5', '一般键联接');
    const plain = await window.look();
    // Whether the message covers the window, looked at until it is as `expected` (at most 15 s).
    const messageShown = async (expected) => (await lookUntil(window, plain,
        (difference) => (difference > 0.01) === expected)).difference > 0.01;
    // The focus is given back once the message has gone, a step later: read until it is there.
    const focused = (expected) => until(async () => (await focusedInTree(cdp)).map(([role, name]) => [role, name]),
        (seen) => JSON.stringify(seen) === JSON.stringify(expected));
    await window.click(...controls.显示);
    assert.ok(await messageShown(true), 'no message after a click on 显示');
    assert.deepEqual(await focused([['button', '确定']]), [['button', '确定']], 'the browser\'s focus on the message');
    for (const key of ['Enter', 'Escape', 'Space']) {
        await page.keyboard.press(key);
        assert.ok(!await messageShown(false), `the message stayed after ${key}`);
        assert.deepEqual(await focused([['button', '显示']]), [['button', '显示']], `the browser's focus after ${key}`);
        // Enter on the focused 显示 runs the lookup again, and the message comes back.
        await page.keyboard.press('Enter');
        assert.ok(await messageShown(true), `after ${key} closed the message, Enter on 显示 did nothing`);
    }
    // A Tab typed at once after the key that closed the message: the browser may hand both to
    // the window before the program gets to what it put off as the message closed (Chromium
    // runs keys before timers, more so on a busy machine). Sent here in one go, that way each
    // time, and what was put off run before the next key (timers set alike run in the order
    // set): the Tab goes on to 退出 and the focus stays there, the next Tab takes it on to the
    // drawing.
    const names = formAccessibleNames();
    for (const key of ['Enter', 'Escape', 'Space']) {
        assert.deepEqual(await focused([['button', '确定']]), [['button', '确定']], `the browser's focus on the message, before ${key}`);
        await page.evaluate((key) => {
            const root = document.querySelector('#qt-shadow-container').shadowRoot;
            const send = (type, name, code, keyCode) => root.activeElement.dispatchEvent(new KeyboardEvent(type,
                { key: name, code, keyCode, bubbles: true, composed: true, cancelable: true }));
            const keys = { Enter: ['Enter', 'Enter', 13], Escape: ['Escape', 'Escape', 27], Space: [' ', 'Space', 32] };
            for (const [name, code, keyCode] of [keys[key], ['Tab', 'Tab', 9]]) {
                send('keydown', name, code, keyCode);
                send('keyup', name, code, keyCode);
            }
            return new Promise((resolve) => setTimeout(resolve, 0));
        }, key);
        await page.keyboard.press('Tab');
        assert.deepEqual(await focused([['image', names.Picture1]]), [['image', names.Picture1]],
            `the browser's focus after ${key}, Tab at once, and Tab`);
        await page.keyboard.press('Shift+Tab');
        await page.keyboard.press('Shift+Tab');
        assert.deepEqual(await focused([['button', '显示']]), [['button', '显示']], `the browser's focus back on 显示 after ${key}`);
        await page.keyboard.press('Enter');
        assert.ok(await messageShown(true), `after ${key}, Enter on 显示 did nothing`);
    }
    // Tab goes on from 显示 to 退出, as in the window's tab order. A key typed there goes to
    // 退出, where it does nothing: not into a text box hidden from view, nor into the diameter.
    await page.keyboard.press('Enter');
    assert.ok(!await messageShown(false), 'the message stayed after Enter');
    assert.deepEqual(await focused([['button', '显示']]), [['button', '显示']], 'the browser\'s focus after Enter');
    await page.keyboard.press('Tab');
    assert.deepEqual(await focused([['button', '退出']]), [['button', '退出']], 'the browser\'s focus after Tab');
    await page.keyboard.type('7');
    await drawn(page);
    const typedInto = (await accessibilityTree(cdp)).filter(([role, , value]) => role === 'textbox' && value.includes('7'));
    assert.deepEqual(typedInto, [], 'a 7 typed on 退出 went into a text box');
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('input')].map((input) => input.value)
        .filter((value) => value.includes('7'))), [], 'a 7 typed on 退出 went into the page\'s hidden input');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.body.dataset.state !== 'running', null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
    await context.close();
});

// The message as a screen reader finds it: the alert dialog and what lies inside it, as
// [role, name] rows in the page's order.
async function messageInTree(cdp) {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const alert = nodes.find((node) => !node.ignored && node.role?.value === 'alertdialog');
    const rows = [];
    const visit = (node) => {
        if (!node.ignored && !['InlineTextBox', 'generic', 'none'].includes(node.role?.value)) {
            rows.push([node.role?.value, node.name?.value ?? '']);
        }
        for (const child of node.childIds ?? []) {
            if (byId.has(child)) {
                visit(byId.get(child));
            }
        }
    };
    if (alert) {
        visit(alert);
    }
    return rows;
}

// Each message is a new one, made as it opens and deleted as it closes, and its controls'
// elements new too: a later message's button once took the element of a control deleted with
// an earlier message (the button row's, the message's own or its text's), so that the focus
// went to a group or a text and 确定 was read as neither. Seen on a busy machine, after some
// ten messages with lookups, Tabs and list choices between them.
test('the range message, opened again and again between lookups, is each time an alert with its text and 确定, the focus on 确定', async () => {
    const { context, page } = await openPage();
    const cdp = await context.newCDPSession(page);
    const window = new Window(page, await windowFrame(page, 1));
    const closedBy = ['Enter', 'Escape', 'Space'];
    const expected = [['alertdialog', 'Vantrel'], ['StaticText', '数值不在程序范围内。'], ['group', ''],
        ['button', '确定'], ['StaticText', '确定']];
    for (let round = 0; round < 30; ++round) {
        if (round % 5 === 4) {
            await window.run('50', connections[round % 3]);
        }
        await window.enter(['5.5', '600', 'abc'][round % 3], connections[round % 3]);
        await window.click(...controls.显示);
        const seen = await until(async () => [await messageInTree(cdp), await focusedInTree(cdp)],
            ([message, focused]) => JSON.stringify(message) === JSON.stringify(expected) &&
                JSON.stringify(focused.map(([role, name]) => [role, name])) === JSON.stringify([['button', '确定']]));
        assert.deepEqual(seen[0], expected, `the message, opened for the ${round + 1}. time`);
        assert.deepEqual(seen[1].map(([role, name]) => [role, name]), [['button', '确定']],
            `the browser's focus as the message opened for the ${round + 1}. time`);
        await page.keyboard.press(closedBy[round % 3]);
        assert.deepEqual(await until(() => messageInTree(cdp), (message) => message.length === 0), [],
            `the message stayed after ${closedBy[round % 3]}`);
    }
    await context.close();
});

// Where a press puts the browser's focus, by mouse and by finger: on the element that stands for
// the button (where a screen reader says the keyboard is), also after the browser's focus went
// elsewhere on the page while Qt's stayed on the button; on the hidden text box in a text box.
for (const [identity, settings] of [['a mouse', { viewport: { width: 1000, height: 700 } }],
    ['a finger', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]]) {
    test(`after a press on 显示 by ${identity}, the browser's focus is on 显示, also when it had left the window; Tab goes on from there`, async () => {
        const context = await browser.newContext(settings);
        const { page } = await openPage({ context });
        const cdp = await context.newCDPSession(page);
        const window = new Window(page, await windowFrame(page));
        const names = formAccessibleNames();
        const press = (place) => (settings.hasTouch ? window.tap(...place) : window.click(...place));
        // Where the browser's focus is once it is where expected, read until it is.
        const focused = (expected) => until(async () => (await focusedInTree(cdp)).map(([role, name]) => [role, name]),
            (seen) => JSON.stringify(seen) === JSON.stringify(expected));
        const typedInto = async (name) => (await accessibilityTree(cdp))
            .find(([role, n]) => role === 'textbox' && n === name)?.[2];
        await press(controls.TD);
        await page.keyboard.press('Control+A');
        await page.keyboard.type('50');
        for (const before of ['the diameter', 'the page beside the window']) {
            if (before !== 'the diameter') {
                await (settings.hasTouch ? page.touchscreen.tap(2, 2) : page.mouse.click(2, 2));
                assert.deepEqual(await focused([]), [], 'the browser\'s focus after a press beside the window');
            }
            await press(controls.显示);
            assert.deepEqual(await focused([['button', '显示']]), [['button', '显示']], `after a press on 显示, from ${before}`);
            assert.equal(await page.evaluate(() => {
                const root = document.querySelector('#qt-shadow-container').shadowRoot;
                return root.activeElement?.id.endsWith('Command显示');
            }), true, `document.activeElement after a press on 显示, from ${before}`);
        }
        // Tab goes on to 退出 and Shift+Tab back, keys reach the button that has the focus (Enter
        // on 显示 looks up again), and nothing typed there lands in a text box.
        await page.keyboard.press('Tab');
        assert.deepEqual(await focused([['button', '退出']]), [['button', '退出']], 'after Tab');
        await page.keyboard.type('7');
        await page.keyboard.press('Shift+Tab');
        assert.deepEqual(await focused([['button', '显示']]), [['button', '显示']], 'after Shift+Tab');
        assert.equal(await typedInto(names.TD), '50', 'a 7 typed on 退出 went into the diameter');
        await press(controls.TD);
        assert.deepEqual(await until(() => focusedElement(page), (element) => element.editable),
            { tag: 'INPUT', editable: true }, 'after a press on TD');
        await page.keyboard.press('Control+A');
        await page.keyboard.type('30');
        await press(controls.显示);
        assert.deepEqual(await focused([['button', '显示']]), [['button', '显示']], 'after a press on 显示 from the diameter again');
        assert.equal(await until(() => typedInto(names.TJ), (text) => text === '8×7'), '8×7',
            'the lookup after the press on 显示');
        await context.close();
    });
}

// A phone's keyboard as Android's keyboards type: it reads the text box that has the browser's
// focus, takes the digits right before its cursor (where nothing is selected) for the word being
// typed, composes that word anew with each key and commits it at the end. Chromium composes as
// the keyboard asks (CDP), over the range it names.
async function phoneTypes(page, cdp, keys) {
    const box = await page.evaluate(() => {
        let element = document.activeElement; // the text box's own element, in the window's shadow root
        while (element?.shadowRoot?.activeElement) {
            element = element.shadowRoot.activeElement;
        }
        return { value: element.value, start: element.selectionStart, end: element.selectionEnd };
    });
    let composed = box.start === box.end ? /[0-9.,]*$/.exec(box.value.slice(0, box.start))[0] : '';
    let replacement = composed ? { replacementStart: box.start - composed.length, replacementEnd: box.start } : {};
    for (const key of keys) {
        composed += key;
        await cdp.send('Input.imeSetComposition', { text: composed, selectionStart: composed.length,
            selectionEnd: composed.length, ...replacement });
        replacement = {};
    }
    await cdp.send('Input.insertText', { text: composed });
    await boxHolding(page, composed);
}

// Once the text box with the browser's focus (Qt's box for input methods, which holds the
// focused control's text after every edit) holds `text`.
async function boxHolding(page, text) {
    await until(() => page.evaluate(() => {
        let element = document.activeElement; // the text box's own element, in the window's shadow root
        while (element?.shadowRoot?.activeElement) {
            element = element.shadowRoot.activeElement;
        }
        return element?.value ?? '';
    }), (value) => value.includes(text));
}

// Edits of the diameter, by the keyboard, the phone's keyboard and the mouse, in a user's order,
// and the text the diameter then holds: [case, steps, text]. A step is a key, ['phone', keys],
// ['paste', text], ['click', share of the box's width from its left] (a tap on a phone),
// ['double-click'] (by the mouse) or ['menu', keys] (keys in the box's context menu, then Enter).
const editCases = [
    ['the selection typed over', [['phone', '30']], '30'],
    ['a digit after the number typed before', [['phone', '30'], ['phone', '5']], '305'],
    ['Backspace, then a digit', [['phone', '30'], 'Backspace', ['phone', '5']], '35'],
    ['two Backspaces, then digits', [['phone', '125'], 'Backspace', 'Backspace', ['phone', '60']], '160'],
    ['the number selected by a double-click, then digits', [['phone', '30'], ['double-click'], ['phone', '8']], '8'],
    ['the cursor put at the start by a click, then a digit', [['phone', '30'], ['click', 0.02], ['phone', '1']], '130'],
    ['the cursor put at the end by a click after one at the start', [['phone', '30'], ['click', 0.02], ['click', 0.9], ['phone', '5']], '305'],
    ['a paste over the selection, then a digit', [['phone', '30'], 'Control+A', ['paste', '12'], ['phone', '5']], '125'],
    ['Control+A, then a Backspace and a digit', [['phone', '30'], 'Control+A', 'Backspace', ['phone', '7']], '7'],
    // The context menu's 全选 (its last entry) and then 删除 (the one above it, 全选 being off with
    // all selected) are Qt's alone.
    ['全选 and 删除 in the context menu, then a digit', [['phone', '30'], ['menu', ['ArrowUp']],
        ['menu', ['ArrowUp']], ['phone', '8']], '8'],
];

for (const [identity, device] of [['a desktop', identities.desktop], ['an Android phone', identities.Android]]) {
    test(`the diameter after edits and a phone keyboard's compositions on ${identity}: exactly the text typed`, async () => {
        const { defaultBrowserType, ...settings } = device; // eslint-disable-line no-unused-vars
        const context = await browser.newContext(settings);
        const { page } = await openPage({ context });
        const cdp = await context.newCDPSession(page);
        const window = new Window(page, await windowFrame(page));
        const [left, top, width, height] = controls.TD;
        const failures = [];
        const touch = Boolean(settings.hasTouch);
        // A press not so soon after the last one that Qt takes the two for a double-click (its
        // interval, 400 ms, and a margin): a wait on the program's own clock.
        let lastPress = 0;
        const apart = async () => {
            const interval = 600 - (Date.now() - lastPress);
            if (interval > 0) {
                await page.waitForTimeout(interval);
            }
        };
        const pressed = () => { lastPress = Date.now(); };
        const press = async ({ x, y }) => {
            await (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
            pressed();
        };
        const menuItems = async () => (await accessibilityTree(cdp)).filter(([role]) => role === 'menuitem');
        for (const [name, steps, expected] of editCases) {
            await apart();
            await press(window.at(...controls.TD));
            await page.keyboard.press('Control+A');
            for (const step of steps) {
                if (typeof step === 'string') {
                    await page.keyboard.press(step);
                } else if (step[0] === 'phone') {
                    await phoneTypes(page, cdp, step[1]);
                } else if (step[0] === 'menu') {
                    const { x, y } = window.at(left, top, width, height);
                    await apart();
                    await page.mouse.click(x, y, { button: 'right' });
                    pressed();
                    await until(menuItems, (items) => items.length > 0);
                    for (const key of [...step[1], 'Enter']) {
                        await page.keyboard.press(key);
                    }
                    // The menu closed, and the box has the focus again.
                    await until(menuItems, (items) => items.length === 0);
                    await until(() => focusedElement(page), (element) => element.editable);
                } else if (step[0] === 'paste') {
                    await page.evaluate((text) => navigator.clipboard.writeText(text), step[1]);
                    await page.keyboard.press('Control+V');
                    // The page hands Qt the clipboard's text as the browser gives it, a step later.
                    await boxHolding(page, step[1]);
                } else if (step[0] === 'click') {
                    await apart();
                    const { x, y } = window.at(left, top, width, height);
                    await press({ x: x - twips(width) / 2 + twips(width) * step[1], y });
                } else {
                    const { x, y } = window.at(left, top, width, height);
                    await page.mouse.dblclick(x - twips(width) / 2 + 8, y);
                    pressed();
                }
            }
            await page.keyboard.press('Control+A');
            const text = await window.copied();
            if (text !== expected) {
                failures.push(`${name}: ${text}, not ${expected}`);
            }
        }
        assert.deepEqual(failures, []);
        await context.close();
    });
}

test('opened from the folder (file://), the page says in Chinese why it cannot run and what to do', async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(pathToFileURL(path.join(dist, 'index.html')).href);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'problem');
    const text = await page.locator('#problem').innerText();
    assert.match(text, /不能直接从文件夹中打开/);
    assert.match(text, /浏览器不允许/);
    assert.ok(text.includes(`python3 -m http.server -d "${dist}/"`), text);
    assert.match(text, /桌面版/);
    assert.doesNotMatch(text, /网络连接/);
    await drawn(page); // the page's scripts have run, and what they showed is on the screen
    assert.deepEqual(errors, []);
    await page.screenshot({ path: path.join(dist, '..', 'web-opened-from-folder.png') });
    await context.close();
});

function filesUnder(folder, prefix = '') {
    return readdirSync(path.join(folder, prefix), { withFileTypes: true }).flatMap((entry) =>
        (entry.isDirectory() ? filesUnder(folder, `${prefix}${entry.name}/`) : [`${prefix}${entry.name}`]));
}

// A release as its folder holds it: its name, and the files its page loads.
function releaseIn(folder) {
    const index = readFileSync(path.join(folder, 'index.html'), 'utf8');
    const attribute = (pattern) => index.match(pattern)[1];
    const program = attribute(/data-program="([^"]+)"/);
    return {
        folder,
        release: attribute(/data-release="([^"]+)"/),
        loads: [attribute(/<script src="([^"]+)"/), attribute(/rel="stylesheet" href="([^"]+)"/),
            attribute(/data-loader="([^"]+)"/), `${program}.js`, `${program}.wasm`],
        files: new Set(filesUnder(folder)),
    };
}

// One visit: a new tab in the visitor's browser, with every page error and failed request.
async function visit(context, { offline }) {
    await context.setOffline(offline);
    const page = await context.newPage();
    const problems = [];
    page.on('request', (request) => requests.push(request.url()));
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
    page.on('response', (response) => {
        if (response.status() >= 400) {
            problems.push(`${response.status()}: ${response.url()}`);
        }
    });
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, { timeout: 60000 });
    await shownIfRunning(page);
    return { page, problems };
}

// Once a page that runs the program shows its window (one that says what went wrong shows none).
async function shownIfRunning(page) {
    if (await page.evaluate(() => document.body.dataset.state) === 'running') {
        await windowShown(page);
    }
}

// The page runs the expected release whole: its page, its script and style, Qt's loader and its
// program, nothing of another release, with no error; the note only where one is due.
async function assertWhole({ page, problems }, expected, { note = false, what }) {
    const seen = await page.evaluate(() => ({
        state: document.body.dataset.state,
        problem: document.getElementById('problem').innerText,
        release: document.documentElement.dataset.release,
        note: !document.getElementById('update').hidden,
        loaded: performance.getEntriesByType('resource').map((entry) => new URL(entry.name))
            .filter((url) => url.origin === location.origin).map((url) => url.pathname.slice(1)),
    }));
    assert.equal(seen.state, 'running', `${what}: ${seen.problem}`);
    assert.equal(seen.release, expected.release, `${what}: the page of another release`);
    // The program's files, or from this server, which compresses nothing, their gzip copies.
    for (const file of expected.loads) {
        assert.ok(seen.loaded.includes(file) || seen.loaded.includes(`${file}.gz`),
            `${what}: ${file} not loaded (${seen.loaded})`);
    }
    const foreign = seen.loaded.filter((file) => !expected.files.has(file));
    assert.deepEqual(foreign, [], `${what}: files of another release`);
    for (const file of expected.loads.slice(0, 2)) {
        const text = await page.evaluate((name) => fetch(name).then((response) => response.text()), file);
        assert.equal(text, readFileSync(path.join(expected.folder, file), 'utf8'), `${what}: ${file}`);
    }
    assert.deepEqual(problems, [], `${what}: errors`);
    assert.equal(seen.note, note, `${what}: the note "新版本已就绪" ${note ? 'missing' : 'shown'}`);
}

async function assertLooksUp(page) {
    await windowShown(page);
    const window = new Window(page, await windowFrame(page, 1));
    await window.run('50', '一般键联接');
    assert.equal(await window.field('TJ'), '14×9');
}

const days = (count) => new Date(Date.now() - count * 86400000);

// Serves this release, then the next one at the same address, to a visitor whose first visit
// was of this one; the visitor's browser keeps its HTTP cache and its service worker.
async function updateVisits(cacheControl, visits) {
    const first = releaseIn(dist);
    const next = releaseIn(nextDist);
    assert.notEqual(first.release, next.release);
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
    await context.addInitScript(watchClipboardWrites);
    Object.assign(serving, { folder: dist, cacheControl, lastModified: days(30) });
    try {
        const visited = await visit(context, { offline: false });
        await assertWhole(visited, first, { what: 'first visit' });
        await workerKeeps(inPlaywrightPage(visited.page), first.release);
        await visited.page.close();
        Object.assign(serving, { folder: nextDist, lastModified: days(1) });
        await visits(context, first, next);
    } finally {
        Object.assign(serving, { folder: dist, cacheControl: undefined, lastModified: new Date() });
        await context.close();
    }
}

const cachePolicies = [
    ['no Cache-Control, as python3 -m http.server', undefined],
    ['Cache-Control for a day', 'public, max-age=86400'],
];
for (const [policy, cacheControl] of cachePolicies) {
    test(`updated, visited online, then offline: the next release whole (${policy})`, async () => {
        await updateVisits(cacheControl, async (context, first, next) => {
            const online = await visit(context, { offline: false });
            await workerKeeps(inPlaywrightPage(online.page), next.release);
            await assertWhole(online, next, { what: 'second visit, online' });
            await online.page.close();

            const offline = await visit(context, { offline: true });
            await assertWhole(offline, next, { what: 'third visit, offline' });
            await assertLooksUp(offline.page);
            await offline.page.close();
        });
    });

    test(`updated, visited offline, then online: each visit one release whole, the note while the next waits (${policy})`, async () => {
        await updateVisits(cacheControl, async (context, first, next) => {
            const offline = await visit(context, { offline: true });
            await assertWhole(offline, first, { what: 'second visit, offline' });
            // Back online, the page left open learns of the next release, which waits.
            await context.setOffline(false);
            await offline.page.waitForFunction(() => !document.getElementById('update').hidden,
                null, { timeout: 30000 });
            await assertWhole(offline, first, { note: true, what: 'second visit, back online' });
            await offline.page.screenshot({ path: path.join(dist, '..', 'web-update-note.png') });

            // The note's reload: the next release. (Its worker may wait to take over until
            // the tab closes: Chromium holds a worker that was asked to during a reload.)
            offline.problems.length = 0;
            await offline.page.reload();
            await offline.page.waitForFunction(() => document.body.dataset.state !== 'loading',
                null, { timeout: 60000 });
            await shownIfRunning(offline.page);
            await assertWhole(offline, next, { what: 'reloaded online' });
            await offline.page.close();

            const online = await visit(context, { offline: false });
            await workerKeeps(inPlaywrightPage(online.page), next.release);
            await assertWhole(online, next, { what: 'third visit, online' });
            await online.page.close();

            const offlineAgain = await visit(context, { offline: true });
            await assertWhole(offlineAgain, next, { what: 'fourth visit, offline' });
            await assertLooksUp(offlineAgain.page);
            await offlineAgain.page.close();
        });
    });
}

test('nothing was asked of another origin', () => {
    assert.ok(requests.length > 0);
    const foreign = requests.filter((url) => !url.startsWith(origin) && !url.startsWith('data:') &&
        !url.startsWith(`blob:${origin}/`));
    assert.deepEqual(foreign, []);
});
