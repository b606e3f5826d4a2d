#!/usr/bin/env bash
# Runs the browser tests that meet the page as a screen reader does (web/test/reader.test.mjs):
# Chromium and Firefox in windows on a virtual X display of their own, with their accessibility
# on, on a session bus and an accessibility bus of their own (at-spi2-core's, started by D-Bus
# activation as on a desktop, in a runtime folder of its own), heard by a listener on that bus
# (web/test/reader_listener.py). Every process started here ends with it.
#
# Usage: web/test-with-reader.sh      (web/test-in-browser.sh runs it; VANTREL_WEB_DIST and
#        VANTREL_ANSWERS set, web/test's packages installed)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"

runtime=$(mktemp -d)
pids=()
end_all() {
    local index
    for ((index = ${#pids[@]} - 1; index >= 0; index--)); do
        kill "${pids[index]}" 2>/dev/null || true
    done
    # The accessibility bus and its registry, started by activation on the session bus, end
    # with it; waited for, within a bound, so that the runtime folder is theirs no more.
    for ((index = 0; index < 50; index++)); do
        pgrep -u "$(id -u)" -f "$runtime" >/dev/null 2>&1 || break
        sleep 0.1
    done
    rm -rf "$runtime"
}
trap end_all EXIT
export XDG_RUNTIME_DIR=$runtime
chmod 700 "$runtime"

# The display: the first free number from 90 up, as Xvfb itself says; not reset when its last
# client leaves (tools/xvfb-session.sh says why).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$runtime/display" \
    >/dev/null 2>&1 &
pids+=($!)
for ((tries = 0; tries < 100; tries++)); do
    [ -s "$runtime/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(<"$runtime/display")"

dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 \
    --address="unix:path=$runtime/bus" 3>"$runtime/bus-address" 4>"$runtime/bus-pid" >/dev/null
pids+=("$(<"$runtime/bus-pid")")
read -r DBUS_SESSION_BUS_ADDRESS <"$runtime/bus-address"
export DBUS_SESSION_BUS_ADDRESS
# As a desktop with a screen reader running says to the programs it starts.
# The system's own Python, where Debian's python3-pyatspi is (not one first on the PATH).
export VANTREL_SYSTEM_PYTHON=/usr/bin/python3
"$VANTREL_SYSTEM_PYTHON" web/test/reader_listener.py --turn-on
export GNOME_ACCESSIBILITY=1 ACCESSIBILITY_ENABLED=1 NO_AT_BRIDGE=0

node --test web/test/reader.test.mjs
