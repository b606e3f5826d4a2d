// A W3C WebDriver client small enough to read: WebKitGTK's WebKitWebDriver driving its
// MiniBrowser on an X display of its own (Xvfb), through plain HTTP and JSON from Node's fetch,
// so that the WebKit test needs no client package. Each start gets its own display, home and
// runtime folder, and `quit()` ends the browser, the driver and the display and removes them.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, openSync, readFileSync, rmSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const miniBrowser = '/usr/lib/' + (process.arch === 'arm64' ? 'aarch64' : 'x86_64') +
    '-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// What a step may wait for, at most, so that a browser that stops answering fails the test.
const patience = 60000;

async function until(what, check, limit = patience) {
    const end = Date.now() + limit;
    for (;;) {
        const value = await check();
        if (value) {
            return value;
        }
        if (Date.now() > end) {
            throw new Error(`${what}: not within ${limit / 1000} s`);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// An X display that no other server holds: Xvfb picks the number and says it (-displayfd). Not
// reset when its last client leaves: a client connecting during a reset fails.
async function startDisplay(folder) {
    const xvfb = spawn('Xvfb',
        ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
        { stdio: ['ignore', 'ignore', 'ignore', 'pipe'], env: { ...process.env, HOME: folder } });
    let said = '';
    xvfb.stdio[3].on('data', (data) => {
        said += data;
    });
    const number = await until('Xvfb to say its display', () => (said.includes('\n') || xvfb.exitCode !== null) &&
        said.trim(), 20000);
    return { xvfb, display: `:${number}` };
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

export class WebKit {
    // Starts Xvfb, WebKitWebDriver and, through a new session, MiniBrowser.
    static async start() {
        const folder = mkdtempSync(path.join(os.tmpdir(), 'vantrel-webkit-'));
        const runtime = path.join(folder, 'runtime');
        const home = path.join(folder, 'home');
        for (const made of [runtime, home]) {
            mkdirSync(made, { mode: 0o700 });
        }
        const { xvfb, display } = await startDisplay(folder);
        const port = await freePort();
        const log = path.join(folder, 'driver.log');
        const out = openSync(log, 'w');
        // Its own runtime folder, home and caches: no session bus or accessibility bus of the
        // machine's, nothing kept from another run. GTK's accessibility bridge is left out (no
        // accessibility bus runs here).
        const env = { ...process.env, DISPLAY: display, XDG_RUNTIME_DIR: runtime, HOME: home,
            XDG_CACHE_HOME: path.join(home, '.cache'), XDG_DATA_HOME: path.join(home, '.local/share'),
            XDG_CONFIG_HOME: path.join(home, '.config'), NO_AT_BRIDGE: '1', GTK_A11Y: 'none',
            DBUS_SESSION_BUS_ADDRESS: 'disabled:' };
        const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', out, out], env });
        const webkit = new WebKit({ folder, xvfb, driver, log, base: `http://127.0.0.1:${port}` });
        try {
            await until('WebKitWebDriver to answer', async () => {
                if (driver.exitCode !== null) {
                    throw new Error(`WebKitWebDriver ended: ${readFileSync(log, 'utf8')}`);
                }
                try {
                    return (await webkit.send('GET', '/status')).ready;
                } catch {
                    return false;
                }
            }, 20000);
            const session = await webkit.send('POST', '/session', { capabilities: { alwaysMatch: {
                'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
                pageLoadStrategy: 'normal',
            } } });
            webkit.session = `/session/${session.sessionId}`;
            webkit.capabilities = session.capabilities;
        } catch (error) {
            await webkit.quit();
            throw error;
        }
        return webkit;
    }

    constructor(parts) {
        Object.assign(this, parts);
    }

    async send(method, address, body) {
        const response = await fetch(this.base + address, { method,
            headers: body === undefined ? {} : { 'Content-Type': 'application/json; charset=utf-8' },
            body: body === undefined ? undefined : JSON.stringify(body),
            signal: AbortSignal.timeout(patience + 30000) });
        const answer = await response.json();
        if (!response.ok) {
            const { error, message } = answer.value ?? {};
            // A session gone means the browser ended: what the driver said of it goes along.
            const said = error === 'invalid session id' && this.log
                ? `; the driver's log ends: ${readFileSync(this.log, 'utf8').slice(-3000)}` : '';
            throw new Error(`WebDriver ${method} ${address}: ${error}: ${message}${said}`);
        }
        return answer.value;
    }

    command(method, address, body) {
        return this.send(method, this.session + address, body);
    }

    // The page's script, given `args`; its value (a promise's, awaited) comes back.
    execute(script, ...args) {
        return this.command('POST', '/execute/sync', { script, args });
    }

    // `script` as an expression, evaluated in the page until it is true (bounded).
    // A page that is being left or replaced may fail to answer: asked again.
    waitFor(expression, limit = patience) {
        let failure = '';
        return until(`the page to have ${expression}`, () => this.execute(`return Boolean(${expression});`)
            .catch((error) => {
                failure = ` (last: ${error.message})`;
                return false;
            }), limit).catch((error) => {
            throw new Error(error.message + failure);
        });
    }

    go(url) {
        return this.command('POST', '/url', { url });
    }

    refresh() {
        return this.command('POST', '/refresh', {});
    }

    title() {
        return this.command('GET', '/title');
    }

    setWindowRect(rect) {
        return this.command('POST', '/window/rect', rect);
    }

    // The visible part of the page, as a PNG in base64.
    screenshot() {
        return this.command('GET', '/screenshot');
    }

    // W3C actions: input sources, each with its list of ticks.
    async perform(...sources) {
        await this.command('POST', '/actions', { actions: sources });
        await this.command('DELETE', '/actions');
    }

    click(x, y) {
        return this.perform({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
            { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
            { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] });
    }

    tap(x, y) {
        return this.perform({ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions: [
            { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
            { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] });
    }

    // Keys as WebDriver names them (a character, or '\uE009' for Control and the like), each
    // pressed and let go; `held` stays down meanwhile.
    keys(keys, held = []) {
        const actions = [...held.map((value) => ({ type: 'keyDown', value }))];
        for (const value of keys) {
            actions.push({ type: 'keyDown', value }, { type: 'keyUp', value });
        }
        actions.push(...held.map((value) => ({ type: 'keyUp', value })));
        return this.perform({ type: 'key', id: 'keyboard', actions });
    }

    async quit() {
        if (this.session) {
            await this.send('DELETE', this.session).catch(() => {});
            this.session = undefined;
        }
        for (const process of [this.driver, this.xvfb]) {
            if (process && process.exitCode === null) {
                const ended = new Promise((resolve) => process.once('exit', resolve));
                process.kill();
                await Promise.race([ended, new Promise((resolve) => setTimeout(resolve, 5000))]);
                if (process.exitCode === null) {
                    process.kill('SIGKILL');
                }
            }
        }
        rmSync(this.folder, { recursive: true, force: true });
    }
}

export const keys = { control: '\uE009', enter: '\uE007', up: '\uE013', down: '\uE015', backspace: '\uE003' };
