// Waiting for what a test observes, never for a fixed time. The window's events are handled as
// the browser dispatches them (Qt delivers them synchronously), so by the time an input call
// returns, Qt has acted on it; what may still be under way is drawn in the next animation frame,
// or handed to the browser in a promise (the clipboard). These helpers wait for exactly that.

// Asks `probe` until `accept` takes its answer or `bound` ms have gone by, and gives the last
// answer: the assertion after it says what was seen instead.
export async function until(probe, accept, { bound = 15000, every = 25 } = {}) {
    const start = Date.now();
    let answer = await probe();
    while (!accept(answer) && Date.now() - start < bound) {
        await new Promise((resolve) => setTimeout(resolve, every));
        answer = await probe();
    }
    return answer;
}

// Runs in the page before its own scripts: counts the clipboard writes that are under way. Qt
// copies twice on Ctrl+C, at once into the browser's copy event and later by the asynchronous
// Clipboard API; a write still under way when a test puts its own mark there lands over the
// mark, and the next box read gives the text of the one before.
export function watchClipboardWrites() {
    const clipboard = navigator.clipboard;
    if (!clipboard) {
        return;
    }
    const writes = { started: 0, settled: 0 };
    Object.defineProperty(window, 'vantrelClipboardWrites', { value: writes });
    for (const name of ['write', 'writeText']) {
        const original = clipboard[name];
        if (typeof original !== 'function') {
            continue;
        }
        clipboard[name] = function (...args) {
            writes.started += 1;
            const written = original.apply(clipboard, args);
            written.then(() => { writes.settled += 1; }, () => { writes.settled += 1; });
            return written;
        };
    }
}

// Once no clipboard write of the page is under way.
export async function clipboardSettled(page) {
    const writes = await until(() => page.evaluate(() => ({ ...window.vantrelClipboardWrites })),
        (seen) => seen.started === seen.settled);
    if (writes.started !== writes.settled) {
        throw new Error(`clipboard writes still under way: ${JSON.stringify(writes)}`);
    }
}

// Once the browser has begun two more animation frames: what Qt was asked to draw by then has
// been drawn (it draws in an animation frame) and shown.
export async function drawn(page) {
    await page.evaluate(() => new Promise((resolve) => {
        requestAnimationFrame(() => requestAnimationFrame(() => resolve()));
    }));
}

// Once the program's window is on the screen and its controls are in the page's accessibility
// tree (the page marks it so when it has turned that on), and drawn since.
export async function windowShown(page) {
    const shown = await until(() => page.evaluate(() => document.body.dataset.window === 'shown'), Boolean,
        { bound: 60000 });
    if (!shown) {
        throw new Error('the window was not shown within 60 s');
    }
    await drawn(page);
}
