#!/usr/bin/env bash
# Runs a test on a virtual X screen of its own under an X11 window manager (openbox), with Qt's
# X11 platform, so that its windows are framed, placed and activated by a real manager.
# Usage: tests/run-under-x11.sh openbox TEST [ARGS...]
set -euo pipefail

manager=$1
shift
case $manager in
openbox) ;;
*)
    echo "usage: $0 openbox TEST [ARGS...]" >&2
    exit 2
    ;;
esac
runtime=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$runtime"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    sleep 0.1
done
[ -s "$runtime/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
read -r number <"$runtime/display"
export DISPLAY=:$number
openbox --sm-disable >"$runtime/manager.log" 2>&1 &
pids+=($!)
# The manager runs once it has taken the screen: its check window is on the root.
for _ in $(seq 100); do
    root=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) || root=
    [[ $root == *"window id"* ]] && break
    sleep 0.1
done
[[ $root == *"window id"* ]] || { cat "$runtime/manager.log" >&2; echo "$manager did not start" >&2; exit 1; }
status=0
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
