// Runs a Qt program built for WebAssembly under Node and exits with its exit code: Qt's build
// makes a module factory (createQtAppInstance) that a page's loader would call.
// Usage: node web/run-in-node.js PROGRAM.js [ARGUMENT...]
'use strict';
const path = require('path');

const [program, ...programArguments] = process.argv.slice(2);
const createQtAppInstance = require(path.resolve(program));
createQtAppInstance({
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
});
