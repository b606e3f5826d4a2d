// The browser program in WebKit, Safari's engine: Debian's WebKitGTK (its MiniBrowser) driven
// through WebKitWebDriver over W3C WebDriver (webdriver.mjs), in a window on an X display of its
// own. dist/web served on 127.0.0.1; the window found at its size and place, a lookup typed in
// and every result box read back through the clipboard (Ctrl+A, Ctrl+C, then Ctrl+V into a box
// of the test's: WebKit lets a page read the clipboard only on a paste) against the desktop
// program's answers (answers.cpp), the out-of-range message, a tap, a second visit offline, and
// the next release served over this one. One browser, one tab, the steps in a user's order.
//
// Environment: VANTREL_WEB_DIST and VANTREL_WEB_DIST_NEXT (this release and the next one of the
// same program), VANTREL_ANSWERS (the answers program).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { clientHeight, clientWidth, controls, connections, defaultResultBoxWidth, resultBoxes,
    twips } from './form.mjs';
import { desktopAnswers } from './desktop-answers.mjs';
import { serve } from './serve.mjs';
import { workerKeeps } from './service-worker.mjs';
import { keys, WebKit } from './webdriver.mjs';

const dist = process.env.VANTREL_WEB_DIST;
const nextDist = process.env.VANTREL_WEB_DIST_NEXT;

// A step that never answers fails its test rather than stalling the run.
const limit = { timeout: 180000 };

const serving = { folder: dist, lastModified: new Date(Date.now() - 30 * 86400000) };
let server;
let webkit;

before(async () => {
    server = await serve(serving);
    webkit = await WebKit.start();
    await webkit.setWindowRect({ x: 0, y: 0, width: 1000, height: 700 });
});

after(async () => {
    await webkit?.quit();
    server?.stop();
});

// The screen's shadow root, in the page's scripts.
const qtRoot = "document.querySelector('#qt-shadow-container')?.shadowRoot";

// Waits for the page to leave its loading state, then for the window's canvas, and says what
// the page shows.
async function loaded() {
    await webkit.waitFor("document.body.dataset.state !== 'loading'");
    const shown = await webkit.execute(`return { state: document.body.dataset.state,
        problem: document.getElementById('problem').textContent,
        release: document.documentElement.dataset.release };`);
    if (shown.state === 'running') {
        await webkit.waitFor(`${qtRoot}?.querySelector('canvas.qt-window-content')`);
    }
    return shown;
}

class Window {
    static async find() {
        return new Window(await webkit.execute(`const root = ${qtRoot};
            const box = (element) => {
                const { x, y, width, height } = element.getBoundingClientRect();
                return { x, y, width, height };
            };
            return { frame: box(root.querySelector('.qt-window')),
                client: box(root.querySelector('canvas.qt-window-content')),
                screen: box(document.getElementById('screen')) };`));
    }

    constructor(boxes) {
        this.boxes = boxes;
        this.origin = boxes.client;
    }

    at(left, top, width = defaultResultBoxWidth, height = 270) {
        return [this.origin.x + twips(left + width / 2), this.origin.y + twips(top + height / 2)];
    }

    click(...place) {
        return webkit.click(...this.at(...place));
    }

    // What Ctrl+C copies, pasted into a box of the test's beside the window (and removed); an
    // empty field copies nothing.
    async copied() {
        await webkit.keys(['c'], [keys.control]);
        await webkit.execute(`const box = document.createElement('textarea');
            box.id = 'pasted';
            document.body.append(box);
            box.focus();`);
        await webkit.keys(['v'], [keys.control]);
        const text = await webkit.execute(`const box = document.getElementById('pasted');
            box.remove();
            return box.value;`);
        return text || '(nothing copied)';
    }

    async field(name) {
        const [left, top, width] = resultBoxes[name];
        await this.click(left, top, width);
        await webkit.keys(['a'], [keys.control]);
        return this.copied();
    }

    async fields() {
        const shown = {};
        for (const name of Object.keys(resultBoxes)) {
            shown[name] = await this.field(name);
        }
        return shown;
    }

    // The diameter typed over the old one, the connection chosen by the keyboard (up to the
    // first, then down).
    async enter(diameter, connection) {
        await this.click(...controls.TD);
        await webkit.keys(['a'], [keys.control]);
        await webkit.keys([...diameter]);
        await this.click(...controls.Clj);
        await webkit.keys([...connections.map(() => keys.up),
            ...connections.slice(0, connections.indexOf(connection)).map(() => keys.down)]);
    }

    // The text boxes' texts, as the page's copies of the controls for screen readers hold them
    // (Qt keeps them in step with the window): what a lookup is seen to have done by.
    async screenReaderTexts() {
        return webkit.execute(`return [...${qtRoot}.querySelectorAll('input')]
            .map((box) => box.value).join('|');`);
    }

    // 显示 pressed (by `press`, a click unless told), and the lookup waited for: its results
    // in the window's text boxes, or its message.
    async display(press = (place) => this.click(...place)) {
        const before = await this.screenReaderTexts();
        await press(controls.显示);
        await webkit.waitFor(`[...${qtRoot}.querySelectorAll('input')].map((box) => box.value)
            .join('|') !== ${JSON.stringify(before)} || ${qtRoot}.textContent.includes('范围')
            || [...${qtRoot}.querySelectorAll('[aria-label]')].some((element) =>
                element.getAttribute('aria-label').includes('范围'))`, 10000).catch(() => {});
    }

    async run(diameter, connection) {
        await this.enter(diameter, connection);
        await this.display();
    }
}

// In the order the tests look up: a field that a lookup does not write keeps the last one's text.
const [fifty, sixHundred, thirty] = desktopAnswers(['50', '一般键联接'], ['600', '一般键联接'],
    ['30', '较紧键联接']);
const [fiftyLoose] = desktopAnswers(['50', '较松键联接']); // on a page opened anew

let onPage;

test('the page loads in WebKit and shows the window at its size, centred', limit, async () => {
    await webkit.go(`${server.origin}/`);
    const shown = await loaded();
    assert.equal(shown.state, 'running', `the page shows "${shown.problem}" instead of the program`);
    assert.equal(await webkit.title(), '平键与键槽尺寸查询 – Vantrel');
    onPage = await Window.find();
    const { frame, client, screen } = onPage.boxes;
    assert.deepEqual([client.width, client.height], [clientWidth, clientHeight]);
    const border = (frame.width - clientWidth) / 2;
    assert.ok(border >= 0 && border <= 8, `frame ${frame.width} px wide for a ${clientWidth} px window`);
    const centre = [frame.x + frame.width / 2, frame.y + frame.height / 2];
    assert.ok(Math.abs(centre[0] - (screen.x + screen.width / 2)) <= 3,
        `centre x ${centre[0]} of ${screen.x}+${screen.width}`);
    assert.ok(Math.abs(centre[1] - (screen.y + screen.height / 2)) <= 3,
        `centre y ${centre[1]} of ${screen.y}+${screen.height}`);
    writeFileSync(path.join(dist, '..', 'web-webkit.png'), Buffer.from(await webkit.screenshot(), 'base64'));
});

test('50 typed, the connection chosen by the keyboard: the desktop program\'s answers', limit, async () => {
    assert.ok(onPage, 'no window on the page');
    assert.equal(fifty.message, '');
    await onPage.run('50', '一般键联接');
    assert.deepEqual(await onPage.fields(), fifty.shown);
});

test('600 shows the out-of-range message; Enter closes it and the results stay', limit, async () => {
    assert.ok(onPage, 'no window on the page');
    assert.equal(sixHundred.message, '数值不在程序范围内。');
    await onPage.enter('600', '一般键联接');
    await onPage.display();
    // The message box, as the page's copies of the controls for screen readers show it.
    await webkit.waitFor(`${qtRoot}.textContent.includes(${JSON.stringify(sixHundred.message)}) ||
        [...${qtRoot}.querySelectorAll('[aria-label], [aria-description]')].some((element) =>
            (element.getAttribute('aria-label') + ' ' + element.getAttribute('aria-description'))
                .includes(${JSON.stringify(sixHundred.message)}))`, 10000);
    writeFileSync(path.join(dist, '..', 'web-webkit-message.png'), Buffer.from(await webkit.screenshot(), 'base64'));
    await webkit.keys([keys.enter]);
    await webkit.waitFor(`!${qtRoot}.textContent.includes(${JSON.stringify(sixHundred.message)})`, 10000);
    assert.deepEqual(await onPage.fields(), sixHundred.shown);
});

// WebKitGTK's WebDriver takes a pointer of the touch type but delivers it as the mouse (the
// page sees pointerType "mouse", and no touch events): a tap is what it can give, not a finger.
test('a tap (a touch pointer, as WebKit\'s WebDriver gives it) on 显示 looks up', limit, async () => {
    assert.ok(onPage, 'no window on the page');
    await onPage.enter('30', '较紧键联接');
    await onPage.display((place) => webkit.tap(...onPage.at(...place)));
    assert.deepEqual(await onPage.fields(), thirty.shown);
});

// Runs a function in the page, as WebDriver runs a script (it waits for a promise given back).
const inWebKitPage = (inPageFunction) => webkit.execute(`return (${inPageFunction})();`);

function releaseIn(folder) {
    return readFileSync(path.join(folder, 'index.html'), 'utf8').match(/data-release="([^"]+)"/)[1];
}

// Every file the page loaded is of its release's folder.
async function assertWhole(folder, what) {
    const loaded = await webkit.execute(`return performance.getEntriesByType('resource')
        .map((entry) => new URL(entry.name)).filter((url) => url.origin === location.origin)
        .map((url) => url.pathname.slice(1));`);
    const files = new Set(readdirSync(folder, { recursive: true }));
    assert.ok(loaded.some((file) => file.endsWith('.wasm')), `${what}: no program loaded (${loaded})`);
    assert.deepEqual(loaded.filter((file) => !files.has(file)), [], `${what}: files of another release`);
}

test('a second visit opens with the server gone, from the service worker\'s cache', limit, async () => {
    await workerKeeps(inWebKitPage, releaseIn(dist));
    // The program downloaded once, whole or as its gzip copy: the worker kept the page's copy.
    // (A HEAD, which asks whether the server compresses, sends no file.)
    const program = server.answers.filter(({ url, method, status }) =>
        /\.wasm(\.gz)?$/.test(url) && method === 'GET' && status === 200);
    assert.equal(program.length, 1,
        `the program downloaded more than once: ${program.map(({ url }) => url)}`);
    serving.offline = true;
    try {
        await webkit.refresh();
        const shown = await loaded();
        assert.equal(shown.state, 'running', `offline, the page shows "${shown.problem}"`);
        assert.equal(shown.release, releaseIn(dist));
        await assertWhole(dist, 'offline');
        const offline = await Window.find();
        await offline.run('50', '较松键联接');
        assert.deepEqual(await offline.fields(), fiftyLoose.shown);
    } finally {
        serving.offline = false;
    }
});

test('the next release served over this one: shown whole online, then offline', limit, async () => {
    const next = releaseIn(nextDist);
    assert.notEqual(next, releaseIn(dist));
    Object.assign(serving, { folder: nextDist, lastModified: new Date() });
    await webkit.refresh();
    const online = await loaded();
    assert.equal(online.state, 'running', `online, the page shows "${online.problem}"`);
    assert.equal(online.release, next, 'online, the page of the older release');
    await assertWhole(nextDist, 'online');
    await workerKeeps(inWebKitPage, next);

    serving.offline = true;
    try {
        await webkit.refresh();
        const offline = await loaded();
        assert.equal(offline.state, 'running', `offline, the page shows "${offline.problem}"`);
        assert.equal(offline.release, next, 'offline, the page of the older release');
        await assertWhole(nextDist, 'offline');
        const window = await Window.find();
        await window.run('50', '一般键联接');
        assert.deepEqual(await window.fields(), fifty.shown);
    } finally {
        serving.offline = false;
    }
});
