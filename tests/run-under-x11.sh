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
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/xvfb-session.sh
source "$source_dir/tools/xvfb-session.sh"
start_display
export DISPLAY=$display
pids=("$xvfb_pid")
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$runtime"' EXIT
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
