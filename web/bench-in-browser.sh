#!/usr/bin/env bash
# The browser program's figures on what users get: dist/web loaded in headless Chromium, cold
# (a fresh profile, nothing cached) and from the cache (the second visit), against its floor,
# the same page whose program is only Qt's plain window of the form's size and title with one
# line of Chinese in the program's embedded font, built with the same Qt (web/build-floor.sh);
# medians in one run, the sides in turn; and what the first visit downloads, with brotli
# (web/test/bench-pages.mjs says how it measures). Screenshots of both pages at their first
# paint go to build/web-bench/.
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
node web/test/bench-pages.mjs dist/web dist/web-floor "${1:-10}" build/web-bench
