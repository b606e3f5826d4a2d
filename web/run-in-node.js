// Runs a Qt program built for WebAssembly under Node and exits with its exit code. A program
// that Qt's build finalises is a module factory that a page's loader calls; a plain one (the
// tests) runs when loaded, with the arguments Node was given after its own file.
// Usage: node web/run-in-node.js PROGRAM.js [ARGUMENT...]
'use strict';
const path = require('path');

const [program, ...programArguments] = process.argv.slice(2);
const settings = {
    arguments: programArguments,
    quit(code) {
        process.exit(code);
    },
    onExit(code) {
        process.exit(code);
    },
    onAbort(reason) {
        console.error(`aborted: ${reason}`);
        process.exit(134);
    },
};
process.argv = [process.argv[0], path.resolve(program), ...programArguments];
// Qt's core asks the browser for the user's languages (the system locale); Node before 21 has
// no navigator.
globalThis.navigator ??= { language: 'en-US', languages: ['en-US'] };
const factory = require(path.resolve(program));
if (typeof factory === 'function') {
    factory(settings);
}
