#!/usr/bin/env bash
# Builds the program for the browser with Debian 13's Qt 6.8 for WebAssembly, on any Debian
# machine: in a kept Debian 13 chroot where the host is another release (tools/debian-chroot.sh),
# so that every host builds the same Qt; on Debian 13 itself on the host. Leaves the page in
# dist/web/ (web/build-dist.sh says what it holds).
#
# Usage: tools/build-web.sh [test|qt]
#   test  also runs the lookup's tests built for WebAssembly (under Node, where it was built),
#         then drives the page in the host's Chromium and Firefox (web/test-in-browser.sh)
#   qt    only builds Qt for WebAssembly (or finds it cached), and stops: CI starts that early
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
"" | test | qt) ;;
*)
    echo "usage: $0 [test|qt]" >&2
    exit 2
    ;;
esac

bash tools/debian-chroot.sh trixie "bash web/build-dist.sh ${1:-}"
if [ "${1:-}" = test ]; then
    bash tools/install-deps.sh web-test
    bash web/test-in-browser.sh dist/web
fi
