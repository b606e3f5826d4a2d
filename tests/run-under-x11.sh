#!/usr/bin/env bash
# Runs a test on a virtual X screen of its own under an X11 window manager (openbox), with Qt's
# X11 platform, so that its windows are framed, placed and activated by a real manager; in a
# session and a runtime folder of its own (own-session.sh), which everything it starts ends with.
# Usage: tests/run-under-x11.sh openbox TEST [ARGS...]
set -euo pipefail

manager=${1:-}
case $manager in
openbox) ;;
*)
    echo "usage: $0 openbox TEST [ARGS...]" >&2
    exit 2
    ;;
esac
# shellcheck source=tests/own-session.sh
source "$(dirname "$0")/own-session.sh" "$@"
shift
runtime=$XDG_RUNTIME_DIR
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/xvfb-session.sh
source "$source_dir/tools/xvfb-session.sh"
trap end_own_session EXIT
start_display
trap end_own_session EXIT # start_display sets a trap of its own
export DISPLAY=$display
openbox --sm-disable >"$runtime/manager.log" 2>&1 &
# The manager runs once it has taken the screen: its check window is on the root.
for _ in $(seq 100); do
    root=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) || root=
    [[ $root == *"window id"* ]] && break
    sleep 0.1
done
if [[ $root != *"window id"* ]]; then
    cat "$runtime/manager.log" >&2
    if xdpyinfo >/dev/null 2>&1; then seen=answers; else seen="no longer answers"; fi
    echo "$manager did not start (the screen $display $seen)" >&2
    exit 1
fi
status=0
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
