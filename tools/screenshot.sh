#!/usr/bin/env bash
# Runs the program on a virtual 1024×768 X display and saves a screenshot of the whole screen.
# Usage: tools/screenshot.sh [program] [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."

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
DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Vantrel$' >/dev/null
sleep 1 # let the first paint finish
mkdir -p "$(dirname "$output")"
DISPLAY=$display import -window root "$output"
echo "screenshot: $output"
