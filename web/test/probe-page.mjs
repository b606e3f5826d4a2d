// The startup probe as the program of the program's page, in a new headless Chromium (a cold
// visit), for the step-by-step and CPU benches (bench-profile.mjs, bench-cpu.mjs).
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

const browserPath = process.env.VANTREL_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

// The page's script starts the program without arguments; the probe's come in through its
// entry function, in the call of main that Qt's loader makes.
function passArguments(argv) {
    let entry;
    Object.defineProperty(window, 'vantrel_entry', {
        configurable: true,
        get: () => entry,
        set: (original) => {
            entry = (config) => original(config).then((instance) => {
                const callMain = instance.callMain;
                instance.callMain = () => callMain(argv);
                return instance;
            });
        },
    });
}

// A new browser with a page that will start the probe as SIDE ("form", "floor", "form-floor")
// once it is sent to the page's address; the caller closes the browser.
export async function newProbeBrowser(side) {
    const browser = await chromium.launch({ executablePath: browserPath,
        args: ['--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync'] });
    const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
    await page.addInitScript(passArguments, [side, 'profile']);
    return { browser, page };
}
