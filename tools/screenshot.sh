#!/usr/bin/env bash
# Runs the program on a virtual 1024×768 X display and saves a screenshot of the whole screen.
# With --display it first clicks 显示, so the results show too.
# Usage: tools/screenshot.sh [--display] [program] [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."

click_display=false
if [ "${1:-}" = --display ]; then
    click_display=true
    shift
fi
program=${1:-build/default/ui/vantrel}
output=${2:-build/screenshot.png}
display=:${VANTREL_DISPLAY:-97}

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$program_pid" "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!
window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Vantrel$' | head -n 1)
sleep 1 # let the first paint finish
if $click_display; then
    # The middle of 显示, in the window's own coordinates.
    DISPLAY=$display xdotool mousemove --window "$window" 292 420 click 1
    sleep 0.5
fi
mkdir -p "$(dirname "$output")"
DISPLAY=$display import -window root "$output"
echo "screenshot: $output"
