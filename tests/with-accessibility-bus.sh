#!/usr/bin/env bash
# Runs a test on a session bus of its own with the accessibility bus of a desktop: the first
# program to ask for it starts at-spi2-core's bus launcher (D-Bus activation), and the registry
# that screen readers listen through comes up on it. Qt's bridge to it is switched on, as a
# running screen reader switches it on. In a session and a runtime folder of its own
# (own-session.sh): the accessibility bus's socket is in that folder, not the user's
# ~/.cache/at-spi, and the bus, its launcher and its registry end with the test.
# Usage: tests/with-accessibility-bus.sh TEST [ARGS...]
set -euo pipefail

# shellcheck source=tests/own-session.sh
source "$(dirname "$0")/own-session.sh" "$@"
trap end_own_session EXIT
runtime=$XDG_RUNTIME_DIR
# In the foreground of a process of this session (--fork would take it out of the session).
dbus-daemon --session --nofork --nosyslog --print-address=3 3>"$runtime/bus" >/dev/null \
    2>"$runtime/bus.log" &
bus_pid=$!
for _ in $(seq 100); do
    [ -s "$runtime/bus" ] && break
    kill -0 "$bus_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$runtime/bus" ] || { cat "$runtime/bus.log" >&2; echo "the session bus did not start" >&2; exit 1; }
read -r DBUS_SESSION_BUS_ADDRESS <"$runtime/bus"
export DBUS_SESSION_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
"$@" || status=$?
exit "$status"
