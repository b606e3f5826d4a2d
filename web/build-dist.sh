#!/usr/bin/env bash
# Builds the program for the browser on Debian 13 (tools/build-web.sh runs this in a Debian 13
# chroot on other releases): installs what it needs, builds Qt for WebAssembly with Debian's
# emscripten from Debian's source of its Qt (cached, see web/build-qt.sh), then the program with
# that Qt's own moc, uic and rcc, and leaves in dist/web/ a folder that any static web server
# serves as it is: index.html, the program's .js and .wasm (named by their content's hash), Qt's
# loader, the icons, the web app manifest, the service worker that keeps the page working
# offline, the licences, and a .br and a .gz beside each large file.
#
# Usage: web/build-dist.sh [test]
#   test  also runs the lookup's tests built for WebAssembly, under Node
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

case "${1:-}" in
"" | test) ;;
*)
    echo "usage: $0 [test]" >&2
    exit 2
    ;;
esac

bash tools/install-deps.sh web
# shellcheck source=web/emsdk-env.sh
source web/emsdk-env.sh
qt=$(bash web/build-qt.sh | tail -n 1)

bash tools/stage-fast-float.sh "$qt"

export VANTREL_WEB_QT=$qt
bash tools/configure-with-qt.sh web build/web-trixie "$qt"
cmake --build --preset web

version=$(bash tools/project-version.sh)
dist=$source_dir/dist/web
rm -rf "$dist"
mkdir -p "$dist/icons"
built=build/web-trixie/ui
# The program's files are named by their content: a page never mixes two versions' files.
hash=$(cat "$built/vantrel.js" "$built/vantrel.wasm" | sha256sum | cut -c1-12)
program=vantrel.$hash
cp "$built/vantrel.js" "$dist/$program.js"
cp "$built/vantrel.wasm" "$dist/$program.wasm"
cp "$built/qtloader.js" web/page.js web/page.css web/manifest.webmanifest "$dist/"
for size in 32 64 128 256; do
    cp "resources/icons/vantrel-$size.png" "$dist/icons/"
done
cp LICENSE "$dist/LICENSE.txt"
python3 tools/third-party-notices.py web "$qt/qtbase-source" "$version" "$dist/THIRD-PARTY.txt"
sed -e "s/@VERSION@/$version/" -e "s/@PROGRAM@/$program/" \
    -e "s/@WASM_BYTES@/$(stat -c %s "$dist/$program.wasm")/" web/index.html >"$dist/index.html"

# The service worker keeps every file but itself, under a version named by all their contents.
files=$(cd "$dist" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
files_version=$(cd "$dist" && sha256sum $files | sha256sum | cut -c1-12)
files_json=$(printf '%s\n' "./" $files | grep -vx 'index.html' |
    python3 -c 'import json, sys; print(json.dumps(sys.stdin.read().split(), indent=4))')
python3 - "$version-$files_version" "$files_json" web/sw.js "$dist/sw.js" <<'EOF'
import sys
version, files, template, output = sys.argv[1:]
text = open(template, encoding="utf-8").read()
open(output, "w", encoding="utf-8").write(
    text.replace("@VERSION@", version).replace("@FILES@", files))
EOF

# Precompressed copies for servers that send them as they are (nginx's gzip_static and
# brotli_static, Caddy's precompressed, most CDNs).
find "$dist" -type f -size +1k ! -name '*.png' | while read -r file; do
    gzip -9 -n -k "$file"
    brotli -q 11 -k "$file"
done

echo
echo "dist/web: the browser program, Vantrel $version"
(cd "$dist" && for file in "$program.wasm" "$program.js" qtloader.js index.html; do
    printf '  %-28s %9d bytes, gzip %8d, brotli %8d\n' "$file" "$(stat -c %s "$file")" \
        "$(stat -c %s "$file.gz")" "$(stat -c %s "$file.br")"
done)

if [ "${1:-}" = test ]; then
    ctest --preset web
fi
