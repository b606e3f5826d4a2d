#!/usr/bin/env bash
# The browser program's figures on what users get: dist/web loaded in headless Chromium, cold
# (a fresh profile, nothing cached) and from the cache (the second visit), against its two
# floors, the same page with the programs of web/build-floor.sh, built with the same Qt: the bare
# floor (Qt's plain window of the form's size and title with one line of Chinese in the
# program's embedded font) and the form floor (the Designer form alone, in that font, with the
# drawing, titled, fixed and centred); and the program again from a server that compresses
# nothing. Medians in one run, the sides in turn; and what the first visit downloads from each
# server (web/test/bench-pages.mjs says how it measures). Screenshots of every page at its
# first paint go to build/web-bench/.
# Usage: web/bench-in-browser.sh ROUNDS           (tools/bench.sh web runs it after the build)
#        web/bench-in-browser.sh profile ROUNDS   the start step by step in the same page,
#                                                 the program's and both floors'
#        web/bench-in-browser.sh cpu ROUNDS [FUNCTION]   where the CPU time from main to the
#                                                 first paint goes, by function, the program's
#                                                 against the floor's (web/test/bench-cpu.mjs)
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/debian-chroot.sh trixie "bash web/build-floor.sh $([ "${1:-}" != cpu ] || echo named)"
bash tools/install-deps.sh web-test
export PUPPETEER_SKIP_DOWNLOAD=1
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
if [ "${1:-}" = cpu ]; then
    exec node web/test/bench-cpu.mjs dist/web-probe-named "${2:-7}" "${3:-}"
fi
if [ "${1:-}" = profile ]; then
    exec node web/test/bench-profile.mjs dist/web-probe "${2:-10}"
fi
node web/test/bench-pages.mjs dist/web dist/web-floor dist/web-form-floor "${1:-10}" \
    build/web-bench
