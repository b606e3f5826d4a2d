// Where the start goes in the browser, step by step: the startup probe (bench/startup_probe.cpp)
// as the program of the program's page (dist/web-probe, web/build-floor.sh), in headless
// Chromium, each visit in a new browser (cold), the program's start ("form") and both floors in
// turn. The probe prints each step's end on the page's clock (ms from the navigation's start);
// this prints the medians, and each step's share since the one before.
//
// Usage: node bench-profile.mjs PROBE_DIST ROUNDS
import { newProbeBrowser } from './probe-page.mjs';
import { serve } from './serve.mjs';

const [dist, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText || 10);

async function steps(origin, side) {
    const { browser, page } = await newProbeBrowser(side);
    try {
        const ends = [];
        const painted = new Promise((resolve) => page.on('console', (message) => {
            const [step, at] = message.text().split(' ');
            if (/^\d+$/.test(at || '')) {
                ends.push([step, Number(at) / 1e6]);
                if (step === 'first-paint') {
                    resolve();
                }
            }
        }));
        await page.goto(`${origin}/`);
        await Promise.race([painted, new Promise((_, reject) => setTimeout(
            () => reject(new Error(`${side}: no first paint`)), 60000))]);
        await page.waitForTimeout(100); // the lines printed after the paint's
        return ends;
    } finally {
        await browser.close();
    }
}

const server = await serve(dist);
const sides = ['form', 'floor', 'form-floor'];
const runs = Object.fromEntries(sides.map((side) => [side, {}]));
for (let round = 0; round < rounds; ++round) {
    for (let turn = 0; turn < sides.length; ++turn) {
        const side = sides[(round + turn) % sides.length];
        for (const [step, at] of await steps(server.origin, side)) {
            (runs[side][step] ??= []).push(at);
        }
    }
}
server.stop();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`==== the start step by step in the page, ms from the navigation's start (medians of ${
    rounds} cold visits)`);
for (const side of sides) {
    console.log(`  ${side}`);
    let before = null;
    for (const [step, ats] of Object.entries(runs[side])) {
        const at = median(ats);
        // The drawing's decoding is printed as its own length, not as a point on the clock.
        const length = step === 'drawing-decode' || before === null ? '' :
            `  (+${(at - before).toFixed(1)})`;
        console.log(`    ${step.padEnd(26)} ${at.toFixed(1).padStart(7)}${length}`);
        if (step !== 'drawing-decode') {
            before = at;
        }
    }
}
