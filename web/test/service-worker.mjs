// The page's service worker as the tests see it: the release it keeps, asked in the page the way
// the page itself asks (a message on a channel), and the registration's state for a failure's
// message. Shared by the tests in Chromium (Playwright) and in WebKit (WebDriver): `inPage` runs a
// function in the page and gives its result.
import assert from 'node:assert/strict';
import { until } from './observe.mjs';

// Runs in the page. A worker replaced while it is asked never answers: its answer is waited for
// 5 s at most.
function askRelease() {
    const worker = navigator.serviceWorker.controller;
    if (!worker) {
        return Promise.resolve(null);
    }
    return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (event) => resolve(event.data);
        worker.postMessage('release?', [channel.port2]);
        setTimeout(() => resolve(`(no answer from the ${worker.state} worker)`), 5000);
    });
}

// Runs in the page: what its registration holds, and which release's caches are there.
async function describeRegistration() {
    const registration = await navigator.serviceWorker.getRegistration();
    const state = (worker) => worker && `${new URL(worker.scriptURL).pathname} ${worker.state}`;
    // The waiting worker's own answer, and how long it took: whether it hears the page at all.
    const answer = (worker) => worker && new Promise((resolve) => {
        const start = performance.now();
        const channel = new MessageChannel();
        channel.port1.onmessage = (event) => resolve(`${event.data} in ${Math.round(performance.now() - start)} ms`);
        worker.postMessage('release?', [channel.port2]);
        setTimeout(() => resolve('no answer in 5 s'), 5000);
    });
    return JSON.stringify({ installing: state(registration?.installing), waiting: state(registration?.waiting),
        waitingSays: await answer(registration?.waiting), active: state(registration?.active),
        note: !document.getElementById('update').hidden, page: document.documentElement.dataset.release,
        caches: await caches.keys() });
}

// Runs in the page: whether a worker is still installing or waiting to take over. Read from the
// registration, which asks nothing of the workers.
async function workerPending() {
    const registration = await navigator.serviceWorker.getRegistration();
    return Boolean(registration?.installing || registration?.waiting);
}

// Waits (a minute at most) until the worker that answers the page keeps `release`. The active
// worker is asked only while no other one is installing or waiting: Chromium lets the next
// release's worker take over only once the active one is idle, and one the test kept asking
// (twice a second) once stayed busy for the whole minute on a busy machine.
export async function workerKeeps(inPage, release) {
    const kept = await until(async () => (await inPage(workerPending) ? '(a worker installing or waiting)'
        : inPage(askRelease)), (seen) => seen === release, { bound: 60000, every: 500 });
    if (kept !== release) {
        const workers = await inPage(describeRegistration);
        assert.equal(kept, release, `the service worker does not keep ${release}: ${workers}`);
    }
}

// `inPage` for a Playwright page.
export function inPlaywrightPage(page) {
    return (inPageFunction) => page.evaluate(inPageFunction);
}
