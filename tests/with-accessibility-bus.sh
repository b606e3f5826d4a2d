#!/usr/bin/env bash
# Runs a test on a session bus of its own with the accessibility bus of a desktop: the first
# program to ask for it starts at-spi2-core's bus launcher (D-Bus activation), and the registry
# that screen readers listen through comes up on it. Qt's bridge to it is switched on, as a
# running screen reader switches it on.
# Usage: tests/with-accessibility-bus.sh TEST [ARGS...]
set -euo pipefail

runtime=$(mktemp -d)
bus_pid=
trap '[ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true; rm -rf "$runtime"' EXIT
dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 \
    3>"$runtime/bus" 4>"$runtime/bus-pid" >/dev/null
bus_pid=$(<"$runtime/bus-pid")
read -r DBUS_SESSION_BUS_ADDRESS <"$runtime/bus"
export DBUS_SESSION_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
"$@" || status=$?
exit "$status"
