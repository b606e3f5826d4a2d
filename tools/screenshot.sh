#!/usr/bin/env bash
# Runs the program on a virtual 1024×768 X display and saves a screenshot of the whole screen.
# With --display it first clicks 显示, so the results show too.
# Usage: tools/screenshot.sh [--display] [program] [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/xvfb-session.sh

click=false
if [ "${1:-}" = --display ]; then
    click=true
    shift
fi
program=${1:-build/default/ui/vantrel}
output=${2:-build/screenshot.png}

start_display
start_program "$program"
if $click; then
    click_display
fi
screenshot "$output"
echo "screenshot: $output"
