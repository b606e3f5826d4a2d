#!/usr/bin/env bash
# The browser program's figures: the sizes of dist/web's downloads (raw, gzip, brotli), and its
# first paint in headless Chromium against its two floors (bench/floors.h), all built by the same
# toolchain (bench/startup_probe.cpp), a new browser for every visit, in turn.
# Usage: web/bench-in-browser.sh ROUNDS      (tools/bench.sh web runs it after the build)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}

echo "==== the first visit's downloads (dist/web)"
(cd dist/web && total=(0 0 0) && for file in index.html page.*.js page.*.css qtloader.*.js vantrel.*.js vantrel.*.wasm; do
    sizes=($(stat -c %s "$file") $(stat -c %s "$file.gz" 2>/dev/null || stat -c %s "$file")
        $(stat -c %s "$file.br" 2>/dev/null || stat -c %s "$file"))
    printf '  %-28s %9d bytes, gzip %8d, brotli %8d\n' "$file" "${sizes[@]}"
    for i in 0 1 2; do total[i]=$((total[i] + sizes[i])); done
done && printf '  %-28s %9d bytes, gzip %8d, brotli %8d\n' "in all" "${total[@]}")

echo "==== first paint, program against both floors"
# Built where the browser program is, with the same Qt (tools/build-web.sh).
bash tools/debian-chroot.sh trixie 'source web/emsdk-env.sh
export VANTREL_WEB_QT=$(bash web/build-qt.sh | tail -n 1)
cmake --preset web -B build/web-trixie-bench -DVANTREL_BUILD_BENCH=ON -DVANTREL_BUILD_TESTS=OFF >/dev/null
cmake --build build/web-trixie-bench --target startup_probe >/dev/null'

folder=build/web-trixie-bench/page
mkdir -p "$folder"
cp build/web-trixie-bench/bench/startup_probe.{js,wasm} build/web-trixie-bench/bench/qtloader.js web/bench.html "$folder/"
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
node web/test/bench-startup.mjs "$folder" "$rounds"
