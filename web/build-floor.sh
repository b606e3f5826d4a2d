#!/usr/bin/env bash
# Builds the browser bench's floors (bench/web_floor.cpp, the bare window, and
# bench/web_form_floor.cpp, the form alone) and its startup probe (bench/startup_probe.cpp) with
# the same Qt for WebAssembly as the program, and lays each out as the program's page:
# dist/web-floor, dist/web-form-floor and dist/web-probe are dist/web with their .js and .wasm in
# place of the program's (named by their content, as the program's are), the page's and the
# service worker's references to them changed to match, and their .br and .gz made again. Runs
# on Debian 13, after web/build-dist.sh (tools/bench.sh web runs it in the chroot).
#
# Usage: web/build-floor.sh          the floors and the probe
#        web/build-floor.sh named    also the probe with its functions' names kept, as
#                                    dist/web-probe-named (for tools/bench.sh web cpu)
set -euo pipefail
cd "$(dirname "$0")/.."
dist=dist/web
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
targets=(vantrel_floor vantrel_form_floor startup_probe)
[ "${1:-}" != named ] || targets+=(startup_probe_named)
cmake --build "$folder" --target "${targets[@]}"

program=$(sed -n 's/.*data-program="\([^"]*\)".*/\1/p' "$dist/index.html")
# The program's page with TARGET's .js and .wasm in place of the program's, in FOLDER.
lay_out() { # TARGET FOLDER
    local built=$folder/bench/$1 into=$2 name file
    name=vantrel.$(cat "$built.js" "$built.wasm" | sha256sum | cut -c1-12)
    rm -rf "$into"
    cp -a "$dist" "$into"
    rm "$into/$program".*
    cp "$built.js" "$into/$name.js"
    cp "$built.wasm" "$into/$name.wasm"
    sed -i -e "s/$program/$name/g" \
        -e "s/data-wasm-bytes=\"[0-9]*\"/data-wasm-bytes=\"$(stat -c %s "$into/$name.wasm")\"/" \
        "$into/index.html"
    sed -i "s/$program/$name/g" "$into/sw.js"
    for file in index.html sw.js "$name.js" "$name.wasm"; do
        rm -f "$into/$file.gz" "$into/$file.br"
        if [[ $file == *.wasm ]]; then
            zopfli --i5 -c "$into/$file" >"$into/$file.gz" # as web/lay-out.sh makes it
        else
            gzip -9 -n -k "$into/$file"
        fi
        brotli -q 11 -k "$into/$file"
    done
    echo "$into: $1 in the program's page ($name)"
}
lay_out vantrel_floor dist/web-floor
lay_out vantrel_form_floor dist/web-form-floor
lay_out startup_probe dist/web-probe
[ "${1:-}" != named ] || lay_out startup_probe_named dist/web-probe-named
