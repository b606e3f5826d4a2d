#!/usr/bin/env bash
# Runs a test under a real Wayland compositor: a weston of its own, on a socket of its own,
# nested in a virtual X screen of its own (which gives it a seat: a keyboard and a pointer), and
# the test with the Wayland platform and no X display, so nothing can fall back to X11.
# Usage: tests/run-under-weston.sh TEST [ARGS...]
set -euo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$runtime"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    sleep 0.1
done
[ -s "$runtime/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
x_display=:$(head -n 1 "$runtime/display")

# No on-screen keyboard (it would take the place of the keyboard), no panel, no animations.
printf '[core]\nidle-time=0\n[input-method]\npath=/bin/true\n[shell]\nanimation=none\nstartup-animation=none\nlocking=false\n' \
    >"$runtime/weston.ini"
socket=vantrel-test-$$
DISPLAY=$x_display XDG_RUNTIME_DIR=$runtime weston --config="$runtime/weston.ini" \
    --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" \
    >"$runtime/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    cat "$runtime/weston.log" >&2
    echo "weston did not start" >&2
    exit 1
fi

run_test() {
    env -u DISPLAY -u QT_WAYLAND_DECORATION -u QT_WAYLAND_DISABLE_WINDOWDECORATION \
        XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@" \
        2>&1 | tee "$runtime/test.log"
    return "${PIPESTATUS[0]}"
}
# Qt 6.4's Wayland client can abort in its own event thread when a window closes under load
# (libwayland's "wl_proxy_unref: Assertion `proxy->refcount > 0' failed", a race in Qt that later
# Qt versions mend). That one crash, and no other failure, gets one more run, said so.
status=0
run_test "$@" || status=$?
if [ "$status" -ne 0 ] && grep -q "wl_proxy_unref: Assertion" "$runtime/test.log"; then
    echo "run-under-weston: Qt's Wayland client aborted in wl_proxy_unref (its known race); once more" >&2
    status=0
    run_test "$@" || status=$?
fi
exit "$status"
