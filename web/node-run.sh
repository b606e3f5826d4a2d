#!/usr/bin/env bash
# Runs a Qt program built for WebAssembly under Node (web/run-in-node.js), as CTest's emulator
# for the browser build's tests. Older emscripten runtimes take Node's fetch for a browser's and
# fail to read their .wasm file; without it they read the file from disk.
runner=$(dirname "$0")/run-in-node.js
if node --no-experimental-fetch -e '' 2>/dev/null; then
    exec node --no-experimental-fetch "$runner" "$@"
fi
exec node "$runner" "$@"
