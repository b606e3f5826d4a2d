// What the desktop program shows after each (diameter, connection) in turn, every result box by
// name ('(nothing copied)' where it shows nothing): the answers program (VANTREL_ANSWERS, built
// from the lookup by web/test-in-browser.sh) runs the lookups in one window's order.
import { execFileSync } from 'node:child_process';
import { resultBoxes } from './form.mjs';

export function desktopAnswers(...lookups) {
    const output = execFileSync(process.env.VANTREL_ANSWERS, lookups.flat(), { encoding: 'utf8' });
    return output.trim().split('\n').map((line) => {
        const answer = JSON.parse(line);
        const shown = {};
        for (const name of Object.keys(resultBoxes)) {
            shown[name] = answer.shown[name] || '(nothing copied)';
        }
        return { message: answer.message, shown };
    });
}
