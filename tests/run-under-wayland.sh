#!/usr/bin/env bash
# Runs a test under a real Wayland compositor of its own, on a socket and a runtime folder of its
# own, with the Wayland platform and no X display, so nothing can fall back to X11:
#   weston  nested in a virtual X screen of its own (which gives it a seat);
#   mutter  GNOME's, headless, with a session bus of its own;
#   kwin    KDE's, on its virtual backend, with a session bus of its own.
# The test is told which title bar to expect of the compositor (VANTREL_EXPECTED_TITLE_BAR):
# kwin draws title bars itself, weston and mutter do not; and, for weston, the X display it draws
# its screen on (VANTREL_COMPOSITOR_HOST_DISPLAY), where the test can take pictures and move the
# real pointer.
# In a session of its own, whose runtime folder (own-session.sh) the compositor's socket is in:
# everything it starts ends with it.
# Usage: tests/run-under-wayland.sh weston|mutter|kwin TEST [ARGS...]
set -euo pipefail

# shellcheck source=tests/own-session.sh
source "$(dirname "$0")/own-session.sh" "$@"
trap end_own_session EXIT
compositor=${1:-}
shift
runtime=$XDG_RUNTIME_DIR
socket=vantrel-test-$$
log=$runtime/compositor.log

session_bus() {
    # In the foreground of a process of this session (--fork would take it out of the session).
    dbus-daemon --session --nofork --nosyslog --print-address=3 3>"$runtime/bus" >/dev/null \
        2>"$runtime/bus.log" &
    local bus_pid=$!
    for _ in $(seq 100); do
        [ -s "$runtime/bus" ] && break
        kill -0 "$bus_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$runtime/bus" ] || { cat "$runtime/bus.log" >&2; echo "the session bus did not start" >&2; exit 1; }
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$runtime/bus")
    export DBUS_SESSION_BUS_ADDRESS
}

expected_bar=own
host_display=
case $compositor in
weston)
    # On a display number of its own (tools/xvfb-session.sh says why).
    # shellcheck source=tools/xvfb-session.sh
    source "$(dirname "$0")/../tools/xvfb-session.sh"
    start_display
    trap end_own_session EXIT # start_display sets a trap of its own
    echo "${display#:}" >"$runtime/display"
    # No on-screen keyboard (it would take the place of the keyboard), no panel, no animations.
    printf '[core]\nidle-time=0\n[input-method]\npath=/bin/true\n[shell]\nanimation=none\nstartup-animation=none\nlocking=false\n' \
        >"$runtime/weston.ini"
    # The test may take pictures of weston's screen and drive its pointer there.
    host_display=:$(head -n 1 "$runtime/display")
    DISPLAY=$host_display XDG_RUNTIME_DIR=$runtime weston \
        --config="$runtime/weston.ini" --backend=x11-backend.so --use-pixman --width=1024 \
        --height=768 --socket="$socket" >"$log" 2>&1 &
    ;;
mutter)
    session_bus
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" mutter --wayland --headless \
        --no-x11 --virtual-monitor 1024x768 --wayland-display "$socket" >"$log" 2>&1 &
    ;;
kwin)
    session_bus
    expected_bar=compositor
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" \
        "$(dirname "$0")/kwin-wayland.sh" --virtual \
        --no-lockscreen --no-global-shortcuts --width 1024 --height 768 --socket "$socket" \
        >"$log" 2>&1 &
    ;;
*)
    echo "usage: $0 weston|mutter|kwin TEST [ARGS...]" >&2
    exit 2
    ;;
esac
for _ in $(seq 150); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    cat "$log" >&2
    echo "$compositor did not start" >&2
    exit 1
fi

run_test() {
    env -u DISPLAY -u QT_WAYLAND_DECORATION -u QT_WAYLAND_DISABLE_WINDOWDECORATION \
        XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
        VANTREL_EXPECTED_TITLE_BAR="$expected_bar" VANTREL_COMPOSITOR_HOST_DISPLAY="$host_display" \
        "$@" 2>&1 | tee "$runtime/test.log"
    return "${PIPESTATUS[0]}"
}
# Qt 6.4's Wayland client can abort in its own event thread when a window closes under load
# (libwayland's "wl_proxy_unref: Assertion `proxy->refcount > 0' failed", a race in Qt that later
# Qt versions mend). That one crash, and no other failure, gets one more run, said so.
status=0
run_test "$@" || status=$?
if [ "$status" -ne 0 ] && grep -q "wl_proxy_unref: Assertion" "$runtime/test.log"; then
    echo "run-under-wayland: Qt's Wayland client aborted in wl_proxy_unref (its known race); once more" >&2
    status=0
    run_test "$@" || status=$?
fi
if [ "$status" -ne 0 ]; then
    echo "---- $compositor's log" >&2
    tail -n 30 "$log" >&2
fi
exit "$status"
