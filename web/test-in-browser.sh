#!/usr/bin/env bash
# Drives the browser program in Debian's Chromium, headless, through playwright-core, then in
# Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, both from npm (the versions
# in web/test/package-lock.json; neither downloads a browser): dist/web served on 127.0.0.1 by
# the tests themselves, their answers compared with the desktop lookup's (answers.cpp, built
# here for the host). Chromium runs the whole test, Firefox a user's short visit.
#
# Usage: web/test-in-browser.sh DIST      (tools/build-web.sh test runs it)
set -euo pipefail
dist=$(cd "${1:?usage: web/test-in-browser.sh DIST}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"

mkdir -p build/web-answers
g++ -std=c++20 -O1 -Wall -Wextra -Werror -Ilookup -Itests web/test/answers.cpp lookup/*.cpp \
    -o build/web-answers/answers
export PUPPETEER_SKIP_DOWNLOAD=1
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)

export VANTREL_WEB_DIST=$dist
export VANTREL_ANSWERS=$source_dir/build/web-answers/answers
node --test web/test/browser.test.mjs

# Headless Firefox has no WebGL (its software WebGL needs a window), and Qt 6.4's loader refuses
# a browser without it, for that Qt draws only through WebGL: for such a build Firefox opens its
# window on a virtual X display of our own instead.
if grep -q 'WebGL is not supported' "$dist/qtloader.js"; then
    echo "Firefox: this build's Qt needs WebGL, which headless Firefox lacks:" \
        "Firefox runs in a window on a virtual X display, not headless" >&2
    # shellcheck source=tools/xvfb-session.sh
    source tools/xvfb-session.sh
    start_display
    export VANTREL_FIREFOX_DISPLAY=$display
fi
node --test web/test/firefox.test.mjs
