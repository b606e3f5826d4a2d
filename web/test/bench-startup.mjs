// First paint of the program and of its two floors (the bare window and the form alone) in
// headless Chromium, a new browser for every visit, the three sides in turn: the startup probe,
// served with Qt's loader from one folder on 127.0.0.1. Prints the medians, the spread and the
// program's ratio against each floor.
// Usage: node bench-startup.mjs FOLDER ROUNDS
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [folder, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText || 10);
const browserPath = process.env.VANTREL_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
    const file = path.join(folder, new URL(request.url, 'http://h').pathname);
    try {
        const body = readFileSync(file);
        response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'text/plain' });
        response.end(body);
    } catch {
        response.writeHead(404).end();
    }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

async function firstPaint(side) {
    const browser = await chromium.launch({ executablePath: browserPath,
        args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
    const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
    const printed = new Promise((resolve) => page.on('console', (message) => {
        if (/^\d+$/.test(message.text())) resolve(Number(message.text()) / 1e6);
    }));
    await page.goto(`${origin}/bench.html?${side}`);
    const milliseconds = await Promise.race([printed,
        new Promise((_, reject) => setTimeout(() => reject(new Error(`${side}: no paint`)), 60000))]);
    await browser.close();
    return milliseconds;
}

// The program, then its two floors (bench/floors.h); each round starts one side further along.
const sides = ['form', 'floor', 'form-floor'];
const times = Object.fromEntries(sides.map((side) => [side, []]));
for (let round = 0; round < rounds; ++round) {
    for (let turn = 0; turn < sides.length; ++turn) {
        const side = sides[(round + turn) % sides.length];
        times[side].push(await firstPaint(side));
    }
}
server.close();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
for (const side of sides) {
    const sorted = [...times[side]].sort((a, b) => a - b);
    console.log(`${side.padEnd(10)} first paint: median ${median(sorted).toFixed(0)} ms ` +
        `(${sorted[0].toFixed(0)}–${sorted[sorted.length - 1].toFixed(0)} ms, ${rounds} visits)`);
}
for (const floor of ['floor', 'form-floor']) {
    console.log(`program / ${floor}: ${(median(times.form) / median(times[floor])).toFixed(3)}×`);
}
