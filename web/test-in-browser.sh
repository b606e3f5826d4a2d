#!/usr/bin/env bash
# Drives the browser program in Debian's Chromium, headless, through playwright-core, then in
# Debian's Firefox ESR, headless, through puppeteer-core over WebDriver BiDi, both from npm (the
# versions in web/test/package-lock.json; neither downloads a browser): dist/web served on
# 127.0.0.1 by the tests themselves, their answers compared with the desktop lookup's
# (answers.cpp, built here for the host). Chromium runs the whole test, with the update to a next
# release laid out from the same build (build/web-trixie), and first visits from a plain server
# and from compressing ones (compressed.test.mjs); Firefox a user's short visit; WebKit
# (Safari's engine: Debian's WebKitGTK through its WebDriver, on a virtual X display of its own)
# a user's visits, offline and after an update. Private windows (a profile kept in memory) are
# compared with a profile kept on disk in Chromium: each file downloaded once, updates whole; and
# an older browser, as Chromium plays one, is told which browsers the page needs. Then Chromium
# and Firefox as a screen reader meets the page (web/test-with-reader.sh).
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

# The next release of the same program, for the update test: the same build laid out under
# another version, so that every file the page loads has another name and content.
next=$source_dir/build/web-next
bash web/lay-out.sh build/web-trixie/ui "$(bash tools/project-version.sh)-next" \
    build/web-trixie/THIRD-PARTY.txt "$next" >/dev/null

export VANTREL_WEB_DIST=$dist
export VANTREL_WEB_DIST_NEXT=$next
export VANTREL_ANSWERS=$source_dir/build/web-answers/answers
node --test web/test/browser.test.mjs
# What a first visit downloads from a plain server and from compressing ones.
node --test web/test/compressed.test.mjs

node --test web/test/private.test.mjs

node --test web/test/old-browser.test.mjs

node --test web/test/firefox.test.mjs

node --test web/test/webkit.test.mjs

# Chromium and Firefox again, as a screen reader meets the page, on an accessibility bus of their own.
bash web/test-with-reader.sh
