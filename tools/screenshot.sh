#!/usr/bin/env bash
# Runs the program on a virtual 1024×768 X display and saves a screenshot of the whole screen.
# With --display it first clicks 显示, so the results show too.
# Usage: tools/screenshot.sh [--display] [program] [output.png]
set -euo pipefail

click=false
if [ "${1:-}" = --display ]; then
    click=true
    shift
fi
# Paths given are taken from where the script is run; defaults from the repo root.
repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath -m "${1:-$repo/build/default/ui/vantrel}")
output=$(realpath -m "${2:-$repo/build/screenshot.png}")
cd "$repo"
source tools/xvfb-session.sh

start_display
start_program "$program"
if $click; then
    click_display
fi
screenshot "$output"
echo "screenshot: $output"
