// Where the CPU time of the start goes in the browser, by function: the startup probe with its
// functions' names kept (dist/web-probe-named, web/build-floor.sh named) as the program of the
// program's page, in headless Chromium, each visit in a new browser (cold), the program's start
// ("form") and the floor window's in turn, sampled by Chromium's profiler (CDP, every 50 µs)
// from the start of main to the first paint (the probe's watcher printing it).
//
// Prints each side's sampled time by kind (WebAssembly, JavaScript, the browser's own work, the
// crossings between them), then the functions whose time with their callees (inclusive) differs
// most between the sides, per visit: what the program's start spends that the floor's does not.
// With FUNCTION (the start of a name, "QComboBox::setEditable"), also the program's calls below
// it, a few levels deep. Lazy compilation of a function at its first call is counted in it.
//
// Usage: node bench-cpu.mjs PROBE_DIST ROUNDS [FUNCTION]
import { newProbeBrowser } from './probe-page.mjs';
import { serve } from './serve.mjs';

const [dist, roundsText, below] = process.argv.slice(2);
const rounds = Number(roundsText || 7);

// Names kept by --profiling-funcs escape a few characters ("QWidget::event\28QEvent*\29").
const readable = (name) => (name || '(anonymous)').replace(/^\$/, '')
    .replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));

async function profileOneVisit(origin, side) {
    const { browser, page } = await newProbeBrowser(side);
    try {
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
        const painted = new Promise((resolve) => page.on('console', (message) => {
            if (message.text().startsWith('first-paint ')) {
                resolve();
            }
        }));
        await cdp.send('Profiler.start');
        await page.goto(`${origin}/`);
        await Promise.race([painted, new Promise((_, reject) => setTimeout(
            () => reject(new Error(`${side}: no first paint`)), 60000))]);
        return (await cdp.send('Profiler.stop')).profile;
    } finally {
        await browser.close();
    }
}

// Each sample's stack (outermost first) and its length in ms, from main's first sample to the
// first sample of the first paint's report (the watcher's timer, once the paint is flushed).
function samplesFromMainToFirstPaint(profile) {
    const byId = new Map(profile.nodes.map((node) => [node.id, node]));
    const parentOf = new Map();
    for (const node of profile.nodes) {
        for (const child of node.children || []) {
            parentOf.set(child, node);
        }
    }
    const stackOf = (id) => {
        const stack = [];
        for (let node = byId.get(id); node; node = parentOf.get(node.id)) {
            stack.push(node.callFrame);
        }
        return stack.reverse();
    };
    const samples = [];
    let started = false;
    for (let index = 1; index < profile.samples.length; ++index) {
        const stack = stackOf(profile.samples[index]);
        const names = stack.map((frame) => readable(frame.functionName));
        started ||= names.includes('main');
        if (!started) {
            continue;
        }
        if (names.some((name) => name.startsWith('QtPrivate::QCallableObject<') &&
            name.includes('FirstPaintWatcher'))) {
            break;
        }
        samples.push({ stack, names, ms: profile.timeDeltas[index] / 1000 });
    }
    return samples;
}

function kindOf(frame) {
    if (frame.url.startsWith('wasm')) {
        return 'WebAssembly';
    }
    // (program), (idle), wasm-to-js, …; a nameless frame without a script is code made as it runs
    // (embind's invokers of JavaScript methods, made with new Function).
    return frame.url ? 'JavaScript' : frame.functionName || '(made as it runs)';
}

const server = await serve(dist);
const sides = ['form', 'floor'];
const figures = Object.fromEntries(sides.map((side) => [side,
    { total: 0, kinds: new Map(), inclusive: new Map(), tree: new Map() }]));
const add = (map, key, ms) => map.set(key, (map.get(key) || 0) + ms / rounds);
for (let round = 0; round < rounds; ++round) {
    for (let turn = 0; turn < sides.length; ++turn) {
        const side = sides[(round + turn) % sides.length];
        const figure = figures[side];
        for (const { stack, names, ms } of samplesFromMainToFirstPaint(
            await profileOneVisit(server.origin, side))) {
            figure.total += ms / rounds;
            add(figure.kinds, kindOf(stack.at(-1)), ms);
            for (const name of new Set(names)) {
                add(figure.inclusive, name, ms);
            }
            const at = below ? names.findIndex((name) => name.startsWith(below)) : -1;
            for (let depth = at; at >= 0 && depth < Math.min(names.length, at + 8); ++depth) {
                add(figure.tree, names.slice(at, depth + 1).join('\u0000'), ms);
            }
        }
    }
}
server.stop();

const ms = (value) => value.toFixed(1).padStart(6);
console.log(`==== CPU time from main to the first paint, ms per cold visit (${rounds} visits each)`);
for (const side of sides) {
    const { total, kinds } = figures[side];
    console.log(`  ${side.padEnd(5)} ${ms(total)}: ${[...kinds].sort((a, b) => b[1] - a[1])
        .filter(([, value]) => value >= 0.5).map(([kind, value]) => `${kind} ${value.toFixed(1)}`)
        .join(', ')}`);
}
console.log('==== with their callees, form against floor (the largest differences)');
console.log('    form  floor  more');
const [form, floor] = sides.map((side) => figures[side].inclusive);
for (const name of [...form.keys()].sort((a, b) =>
    (form.get(b) - (floor.get(b) || 0)) - (form.get(a) - (floor.get(a) || 0))).slice(0, 60)) {
    const ours = form.get(name), theirs = floor.get(name) || 0;
    console.log(`  ${ms(ours)} ${ms(theirs)} ${ms(ours - theirs)}  ${name.slice(0, 120)}`);
}
if (below) {
    console.log(`==== the program's calls below ${below}, with their callees (≥ 0.3 ms)`);
    for (const [path, value] of [...figures.form.tree].sort((a, b) => a[0] < b[0] ? -1 : 1)) {
        const names = path.split('\u0000');
        if (value >= 0.3) {
            console.log(`  ${ms(value)} ${'  '.repeat(names.length - 1)}${names.at(-1).slice(0, 110)}`);
        }
    }
}
