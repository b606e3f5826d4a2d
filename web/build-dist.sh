#!/usr/bin/env bash
# Builds the program for the browser on Debian 13 (tools/build-web.sh runs this in a Debian 13
# chroot on other releases): installs what it needs, builds Qt for WebAssembly with Debian's
# emscripten from Debian's source of its Qt (cached, see web/build-qt.sh), then the program with
# that Qt's own moc, uic and rcc, and leaves in dist/web/ a folder that any static web server
# serves as it is: index.html, the program's .js and .wasm (named by their content's hash), Qt's
# loader, the icons, the web app manifest, the service worker that keeps the page working
# offline, the licences (web/lay-out.sh), and a .br and a .gz beside each large file.
#
# Usage: web/build-dist.sh [test|qt]
#   test  also runs the lookup's tests built for WebAssembly, under Node
#   qt    only builds Qt for WebAssembly (or finds it cached), and stops
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

case "${1:-}" in
"" | test | qt) ;;
*)
    echo "usage: $0 [test|qt]" >&2
    exit 2
    ;;
esac

bash tools/install-deps.sh web
# shellcheck source=web/emsdk-env.sh
source web/emsdk-env.sh
qt=$(bash web/build-qt.sh | tail -n 1)
[ "${1:-}" != qt ] || exit 0

bash tools/stage-fast-float.sh "$qt"

export VANTREL_WEB_QT=$qt
bash tools/configure-with-qt.sh web build/web-trixie "$qt"
cmake --build --preset web

version=$(bash tools/project-version.sh)
dist=$source_dir/dist/web
python3 tools/third-party-notices.py web "$qt/qtbase-source" "$version" build/web-trixie/THIRD-PARTY.txt
bash web/lay-out.sh build/web-trixie/ui "$version" build/web-trixie/THIRD-PARTY.txt "$dist" >/dev/null

# Precompressed copies for servers that send them as they are (nginx's gzip_static and
# brotli_static, Caddy's precompressed, most CDNs): a .br beside each file that has its .gz
# (web/lay-out.sh made those).
find "$dist" -type f -name '*.gz' | while read -r copy; do
    brotli -q 11 -k "${copy%.gz}"
done

echo
echo "dist/web: the browser program, Vantrel $version"
(cd "$dist" && for file in vantrel.*.wasm vantrel.*.js qtloader.*.js page.*.js index.html; do
    printf '  %-28s %9d bytes, gzip %8d, brotli %8d\n' "$file" "$(stat -c %s "$file")" \
        "$(stat -c %s "$file.gz")" "$(stat -c %s "$file.br")"
done)

if [ "${1:-}" = test ]; then
    ctest --preset web
fi
