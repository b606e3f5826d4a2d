// The browser program as a screen reader meets it: Debian's Chromium and Firefox ESR in windows
// on a virtual X display with their accessibility on, heard on the accessibility bus by a
// listener as Orca hears them (reader_listener.py). The keyboard goes round the window's whole
// focus chain before and after lookups, each stop one focus event on an element of its own with
// the control's role, name, value and read-only state; the range message is an alert heard with
// its text as it opens, the focus back on 显示 after it; keys typed after a button reach the
// window; the combo box of standard lengths holds its list; and each control's element lies
// where the control is drawn, for a reader that explores by touch.
//
// Run by web/test-with-reader.sh, which gives it the display and the buses. Environment:
// VANTREL_WEB_DIST (the folder), VANTREL_ANSWERS (the answers program), VANTREL_CHROMIUM and
// VANTREL_FIREFOX (the browsers; default: chromium and firefox-esr on PATH).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { clientHeight, clientWidth, controls, resultBoxes, twips } from './form.mjs';
import { serve } from './serve.mjs';

const dist = process.env.VANTREL_WEB_DIST;
const answersProgram = process.env.VANTREL_ANSWERS;
const onPath = (name) => execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
const limit = { timeout: 240000 };
// How long an observed thing may take to come: a focus event, the page's tree.
const patience = 20000;

// The window's focus chain, from the diameter round to it again (ui/FormVantrel.ui).
const chain = ['TD', 'TJ', 'Tdr', 'Txr', 'Clj', 'T轴s', 'T轴x', 'T毂s', 'T毂x', 'T毂t1x', 'T毂t1s',
    'T轴tx', 'T轴ts', 'T轴t', 'T毂t1', 'Combo1', 'Command显示', 'Command退出', 'Picture1', 'TJL'];

// Each control's class and accessible name as the form gives them.
function formControls() {
    const form = readFileSync(new URL('../../ui/FormVantrel.ui', import.meta.url), 'utf8');
    const found = {};
    for (const [, kind, name, body] of form.matchAll(/<widget class="([^"]+)" name="([^"]+)">([\s\S]*?)(?=<widget |$)/g)) {
        const accessible = /<property name="accessibleName">\s*<string>([^<]*)<\/string>/.exec(body);
        const text = /<property name="text">\s*<string>([^<]*)<\/string>/.exec(body);
        const items = [...body.matchAll(/<item>\s*<property name="text">\s*<string[^>]*>([^<]*)<\/string>/g)]
            .map((item) => item[1]);
        const current = Number(/<property name="currentIndex">\s*<number>(-?\d+)/.exec(body)?.[1] ?? 0);
        found[name] = { kind, name: accessible?.[1] ?? text?.[1] ?? '', items,
            text: kind === 'QComboBox' ? items[current] ?? '' : text?.[1] ?? '' };
    }
    return found;
}
const form = formControls();

// Each control's place in the window's client area, in CSS pixels: the form's geometry, within
// the frames that hold it.
function formPlaces() {
    const text = readFileSync(new URL('../../ui/FormVantrel.ui', import.meta.url), 'utf8');
    const places = {};
    const open = [];
    for (const [tag] of text.matchAll(/<widget class="[^"]+" name="[^"]+">|<\/widget>|<rect>[\s\S]*?<\/rect>/g)) {
        if (tag.startsWith('<widget')) {
            open.push({ name: /name="([^"]+)"/.exec(tag)[1], place: null });
        } else if (tag === '</widget>') {
            open.pop();
        } else {
            const top = open.at(-1);
            if (top && !top.place) {
                const [x, y, width, height] = ['x', 'y', 'width', 'height']
                    .map((key) => Number(new RegExp(`<${key}>(-?\\d+)</${key}>`).exec(tag)[1]));
                const parent = open.at(-2)?.place ?? { x: 0, y: 0 };
                // The window itself is the origin.
                top.place = open.length === 1 ? { x: 0, y: 0, width, height }
                    : { x: parent.x + x, y: parent.y + y, width, height };
                places[top.name] = top.place;
            }
        }
    }
    return places;
}
const places = formPlaces();

// The roles the browsers give the controls' elements, as AT-SPI names them; the desktop's Qt
// gives the same roles but "text" for a text box.
const roles = { QLineEdit: ['entry', 'text'], QComboBox: ['combo box'], QPushButton: ['push button'],
    QLabel: ['image'] };

// The listener on the accessibility bus: focus events as they come, answers to commands.
class Listener {
    constructor(pid) {
        this.process = spawn(process.env.VANTREL_SYSTEM_PYTHON || '/usr/bin/python3', [new URL('reader_listener.py', import.meta.url).pathname, String(pid)],
            { stdio: ['pipe', 'pipe', 'inherit'] });
        this.focus = [];
        this.answers = [];
        this.waiting = [];
        createInterface({ input: this.process.stdout }).on('line', (line) => {
            const record = JSON.parse(line);
            if (record?.focus) {
                this.focus.push(record.focus);
            } else {
                this.answers.push(record);
            }
            for (const wake of this.waiting.splice(0)) {
                wake();
            }
        });
    }

    // Waits, within a bound, until `check()` gives something other than undefined.
    async until(check, what) {
        const end = Date.now() + patience;
        for (;;) {
            const result = check();
            if (result !== undefined) {
                return result;
            }
            const left = end - Date.now();
            assert.ok(left > 0, `waited ${patience / 1000} s for ${what}`);
            await new Promise((resolve) => {
                const timer = setTimeout(resolve, left);
                this.waiting.push(() => {
                    clearTimeout(timer);
                    resolve();
                });
            });
        }
    }

    ready() {
        return this.until(() => (this.answers.includes('ready') ? true : undefined), 'the listener');
    }

    // The next focus event after the `seen` first ones.
    next(seen, what) {
        return this.until(() => this.focus[seen], what);
    }

    async ask(command) {
        const before = this.answers.length;
        this.process.stdin.write(`${command}\n`);
        return this.until(() => this.answers[before], `an answer to ${command}`);
    }

    end() {
        this.process.stdin.end();
        return new Promise((resolve) => {
            if (this.process.exitCode !== null) {
                resolve();
            } else {
                this.process.on('exit', resolve);
            }
        });
    }
}

// What a reader should hear of a control as it takes the focus: [role, name, value, read-only].
function expectedStop(control, values) {
    const { kind, name } = form[control];
    const value = kind === 'QLineEdit' || kind === 'QComboBox' ? values[control] ?? '' : '';
    return [roles[kind], name, value, kind === 'QLineEdit' && control !== 'TD'];
}

// A button's or the drawing's text is its name, whatever the browser gives as its text.
function heard(event, kind) {
    const valued = kind === 'QLineEdit' || kind === 'QComboBox';
    return [event.role, event.name, valued ? event.text : '', event.readOnly];
}

function assertStop(event, control, values, what) {
    const [role, name, value, readOnly] = expectedStop(control, values);
    const shown = JSON.stringify(event);
    assert.ok(role.includes(event.role), `${what}: ${control} heard as ${shown}, not a ${role.join(' or ')}`);
    assert.deepEqual(heard(event, form[control].kind).slice(1), [name, value, readOnly], `${what}: ${control} heard as ${shown}`);
}

// The browsers, each driven through its own library, opened in a window on the display.
const browsers = {
    Chromium: {
        async open() {
            const browser = await chromium.launch({
                executablePath: process.env.VANTREL_CHROMIUM || onPath('chromium'),
                headless: false,
                args: ['--force-renderer-accessibility', '--no-first-run', '--disable-background-networking',
                    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
                    '--enable-unsafe-swiftshader', '--window-position=0,0', '--window-size=1100,850'],
            });
            const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
            const page = await context.newPage();
            // Playwright starts the browser itself (Debian's wrapper script execs it).
            const pid = Number(execFileSync('pgrep', ['-o', '-P', String(process.pid), '-f', 'chromium'],
                { encoding: 'utf8' }).trim());
            return { pid, page, close: () => browser.close(),
                press: (key) => page.keyboard.press(key), type: (text) => page.keyboard.type(text),
                evaluate: (f, ...a) => page.evaluate(f, ...a), goto: (url) => page.goto(url) };
        },
    },
    Firefox: {
        async open() {
            const home = mkdtempSync(path.join(os.tmpdir(), 'vantrel-reader-home-'));
            const browser = await puppeteer.launch({
                browser: 'firefox',
                protocol: 'webDriverBiDi',
                executablePath: process.env.VANTREL_FIREFOX || onPath('firefox-esr'),
                headless: false,
                timeout: 90000,
                defaultViewport: { width: 1000, height: 700 },
                env: { ...process.env, HOME: home, XDG_CACHE_HOME: path.join(home, '.cache'),
                    MOZ_CRASHREPORTER_DISABLE: '1' },
            });
            const page = await browser.newPage();
            return { pid: browser.process().pid, page, close: async () => {
                await browser.close();
                rmSync(home, { recursive: true, force: true });
            }, press: async (keys) => { // puppeteer presses one key at a time: Control+A held
                const [key, ...held] = keys.split('+').reverse();
                for (const modifier of held) {
                    await page.keyboard.down(modifier);
                }
                await page.keyboard.press(key === 'Space' ? ' ' : key);
                for (const modifier of held.reverse()) {
                    await page.keyboard.up(modifier);
                }
            }, type: (text) => page.keyboard.type(text),
            evaluate: (f, ...a) => page.evaluate(f, ...a), goto: (url) => page.goto(url) };
        },
    },
};

let server;
before(async () => {
    server = await serve(dist);
});
after(() => server?.stop());

// Checks not passing yet, run and reported as to do where they fail, by browser and check: none
// at present.
const toDo = {};

// One browser after the other: both on the one display and bus at once answered each other's
// reader slowly enough for a page to time out.
for (const [browserName, kind] of Object.entries(browsers)) {
    test(`${browserName} with its accessibility on, as a screen reader hears it`, limit, async (t) => {
        const browser = await kind.open();
        const listener = new Listener(browser.pid);
        t.after(async () => {
            await listener.end();
            await browser.close();
        });
        await listener.ready();
        await browser.goto(`${server.origin}/`);

        await t.test('every stop of the focus chain, before and after lookups, is a focus event with the control\'s role, name and value', limit, async () => {
            // As the window opens, the diameter has the focus, and a reader is told so, once the
            // page has put the window's controls into its tree (before, the browsers tell of the
            // page as it loads, then of the element that Qt's window takes the keys in).
            const values = { TD: form.TD.text };
            let seen = await listener.until(() => {
                const index = listener.focus.findIndex((event) => event.name === form.TD.name);
                return index < 0 ? undefined : index;
            }, 'the diameter\'s focus as the window opens');
            assertStop(listener.focus[seen++], 'TD', values, 'as the window opens');
            values.Clj = form.Clj.text;
            const goRound = async (from, what) => {
                const start = chain.indexOf(from);
                for (let step = 1; step <= chain.length; ++step) {
                    const control = chain[(start + step) % chain.length];
                    await browser.press('Tab');
                    assertStop(await listener.next(seen++, `${control} after Tab`), control, values, `${what}, Tab ${step}`);
                }
            };
            await goRound('TD', 'before a lookup');
            // Lookups by the keyboard alone: the diameter typed over, the connection chosen by the
            // arrow keys in its box, then Enter on 显示.
            const lookUp = async (from, diameter, connection) => {
                const tabTo = async (control) => {
                    for (let at = chain.indexOf(from); chain[at] !== control; at = (at + 1) % chain.length) {
                        await browser.press('Tab');
                        await listener.next(seen++, `the focus on its way to ${control}`);
                    }
                    from = control;
                };
                await tabTo('TD');
                await browser.press('Control+A');
                await browser.type(diameter);
                await tabTo('Clj');
                const connections = ['较松键联接', '一般键联接', '较紧键联接'];
                for (const key of [...connections.map(() => 'ArrowUp'), ...connections.slice(1, connections.indexOf(connection) + 1).map(() => 'ArrowDown')]) {
                    await browser.press(key);
                }
                await tabTo('Command显示');
                await browser.press('Enter');
                const [answer] = execFileSync(answersProgram, [diameter, connection], { encoding: 'utf8' })
                    .trim().split('\n').map((line) => JSON.parse(line));
                Object.assign(values, { TD: diameter, Clj: connection }, answer.shown);
            };
            let from = 'TD';
            for (const [diameter, connection] of [['50', '一般键联接'], ['30', '较松键联接']]) {
                await lookUp(from, diameter, connection);
                await goRound('Command显示', `after ${diameter} ${connection}`);
                from = 'Command显示';
            }
            // The focus is on 显示 now, the diameter 30.
            t.seen = seen;
            t.values = values;
        });

        await t.test('the range message is an alert heard with its text as it opens, the focus back on 显示 after Enter, Esc or 确定', limit, async () => {
            let seen = t.seen;
            const [answer] = execFileSync(answersProgram, ['600', '一般键联接'], { encoding: 'utf8' })
                .trim().split('\n').map((line) => JSON.parse(line));
            assert.ok(answer.message, 'the answers program gives no message for 600');
            // From 显示 to the diameter by Tab, 600 typed over its text, back by Shift+Tab.
            for (const key of ['Tab', 'Tab', 'Tab', 'Tab']) {
                await browser.press(key);
                await listener.next(seen++, 'the focus on its way to the diameter');
            }
            assertStop(listener.focus[seen - 1], 'TD', t.values, 'the diameter');
            await browser.press('Control+A');
            await browser.type('600');
            t.values.TD = '600';
            for (const key of ['Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
                await browser.press(key);
                await listener.next(seen++, 'the focus on its way back to 显示');
            }
            assertStop(listener.focus[seen - 1], 'Command显示', {}, 'back on 显示');
            for (const close of ['Enter', 'Escape', 'Space']) {
                await browser.press('Enter');
                // The next thing heard: the message's button, inside the alert, with its text.
                const opened = await listener.next(seen++, 'the message\'s focus');
                assert.deepEqual([opened.role, opened.name], ['push button', '确定'], `the message's focus: ${JSON.stringify(opened)}`);
                assert.ok(['alert', 'dialog'].includes(opened.container), `确定 is not inside an alert: ${JSON.stringify(opened)}`);
                assert.ok(opened.texts.some((text) => text.includes(answer.message)),
                    `the alert's texts ${JSON.stringify(opened.texts)} do not hold "${answer.message}"`);
                await browser.press(close);
                const back = await listener.next(seen++, `the focus after ${close} closed the message`);
                assert.deepEqual([back.role, back.name, back.container], ['push button', '显示', undefined],
                    `after ${close}: ${JSON.stringify(back)}`);
            }
            t.seen = seen;
        });

        await t.test('keys typed after Tab from a button reach the window; the page\'s links are outside it', { ...limit, todo: toDo[`${browserName} keys`] }, async () => {
            let seen = t.seen;
            // Tab from 显示 round to the diameter, whose text Tab selects: a digit typed replaces it.
            for (let tabs = 0; tabs < 4; ++tabs) {
                await browser.press('Tab');
            }
            // Heard on the diameter (what comes before it is the first test's to check).
            seen = await listener.until(() => {
                const index = listener.focus.findIndex((event, at) => at >= seen && event.name === form.TD.name);
                return index < 0 ? undefined : index + 1;
            }, 'the diameter after Tab from 显示');
            assertStop(listener.focus[seen - 1], 'TD', t.values, 'the diameter after Tab from 显示');
            await browser.press('7');
            // The diameter's text as the tree gives it, asked again until the 7 is there.
            const end = Date.now() + patience;
            for (let text; text !== '7';) {
                assert.ok(Date.now() < end, `the diameter holds ${JSON.stringify(text)}, not the 7 typed after Tab`);
                const { tree } = await listener.ask('tree');
                text = tree.find(([role, name]) => roles.QLineEdit.includes(role) && name === form.TD.name)?.[2];
            }
            const { links, application } = await listener.ask('links');
            assert.ok(['embedded', 'embedded component', 'application'].includes(application),
                `the window's screen is no application for readers, but a ${application}`);
            assert.deepEqual(links.map(([name, inside]) => [name, inside]),
                [['许可证', false], ['第三方组件声明', false]], 'the page\'s links, outside the window\'s application');
            t.seen = seen;
        });

        await t.test('the combo boxes hold their lists, the item shown selected', { ...limit, todo: toDo[`${browserName} lists`] }, async () => {
            for (const [control, shown] of [['Combo1', undefined], ['Clj', '较松键联接']]) {
                const { list } = await listener.ask(`list ${form[control].name}`);
                assert.deepEqual(list, form[control].items.map((item) => [item, item === shown]),
                    `the list of ${control} (${form[control].name})`);
            }
        });

        await t.test('each control\'s element lies where the control is drawn, for a reader that explores by touch', { ...limit, todo: toDo[`${browserName} touch`] }, async () => {
            // What lies under the middle of each control as drawn, in the window's page elements.
            const found = await browser.evaluate((centres) => {
                const root = document.querySelector('#qt-shadow-container').shadowRoot;
                const canvas = root.querySelector('.qt-window canvas.qt-window-content').getBoundingClientRect();
                return centres.map(([x, y]) => {
                    const element = root.elementFromPoint(canvas.x + x, canvas.y + y);
                    return element?.getAttribute('aria-label') || element?.textContent || element?.id;
                });
            }, chain.map((control) => {
                const { x, y, width, height } = places[control];
                return [x + width / 2, y + height / 2];
            }));
            assert.deepEqual(found, chain.map((control) => form[control].name));
        });
    });
}
