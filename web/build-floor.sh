#!/usr/bin/env bash
# Builds the browser bench's floor (bench/web_floor.cpp) with the same Qt for WebAssembly as the
# program, and lays it out as the program's page: dist/web-floor is dist/web with the floor's
# .js and .wasm in place of the program's (named by their content, as the program's are), the
# page's and the service worker's references to them changed to match, and their .br and .gz made
# again. Runs on Debian 13, after web/build-dist.sh (tools/bench.sh web runs it in the chroot).
#
# Usage: web/build-floor.sh
set -euo pipefail
cd "$(dirname "$0")/.."
dist=dist/web
floor_dist=dist/web-floor
[ -f "$dist/index.html" ] || {
    echo "$0: no $dist; build it first (tools/build-web.sh)" >&2
    exit 1
}

# shellcheck source=web/emsdk-env.sh
source web/emsdk-env.sh
qt=$(bash web/build-qt.sh | tail -n 1)
export VANTREL_WEB_QT=$qt
folder=build/web-floor
made_with=$folder/vantrel-qt-prefix
fresh=()
if [ -f "$folder/CMakeCache.txt" ] && [ "$(cat "$made_with" 2>/dev/null)" != "$qt" ]; then
    fresh=(--fresh)
fi
cmake --preset web -B "$folder" ${fresh[@]+"${fresh[@]}"} \
    -DVANTREL_BUILD_BENCH=ON -DVANTREL_BUILD_TESTS=OFF >/dev/null
echo "$qt" >"$made_with"
cmake --build "$folder" --target vantrel_floor

program=$(sed -n 's/.*data-program="\([^"]*\)".*/\1/p' "$dist/index.html")
built=$folder/bench
floor=vantrel.$(cat "$built/vantrel_floor.js" "$built/vantrel_floor.wasm" | sha256sum | cut -c1-12)
rm -rf "$floor_dist"
cp -a "$dist" "$floor_dist"
rm "$floor_dist/$program".*
cp "$built/vantrel_floor.js" "$floor_dist/$floor.js"
cp "$built/vantrel_floor.wasm" "$floor_dist/$floor.wasm"
sed -i -e "s/$program/$floor/g" \
    -e "s/data-wasm-bytes=\"[0-9]*\"/data-wasm-bytes=\"$(stat -c %s "$floor_dist/$floor.wasm")\"/" \
    "$floor_dist/index.html"
sed -i "s/$program/$floor/g" "$floor_dist/sw.js"
for file in index.html sw.js "$floor.js" "$floor.wasm"; do
    rm -f "$floor_dist/$file.gz" "$floor_dist/$file.br"
    gzip -9 -n -k "$floor_dist/$file"
    brotli -q 11 -k "$floor_dist/$file"
done
echo "$floor_dist: the floor window in the program's page ($floor)"
