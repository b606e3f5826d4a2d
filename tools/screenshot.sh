#!/usr/bin/env bash
# Runs the program on a virtual 1024×768 X display and saves a screenshot of the whole screen.
# With --display it first clicks 显示, so the results show too; with --window-only the picture
# is of the window alone (as in the README).
# Usage: tools/screenshot.sh [--display] [--window-only] [program] [output.png]
set -euo pipefail

click=false
window_only=false
while [ $# -gt 0 ]; do
    case $1 in
    --display) click=true ;;
    --window-only) window_only=true ;;
    *) break ;;
    esac
    shift
done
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
if $window_only; then
    mkdir -p "$(dirname "$output")"
    # A 64-colour palette keeps the picture small enough to live in the repository.
    DISPLAY=$display import -window "$window" png:- | convert - -strip -colors 64 "PNG8:$output"
else
    screenshot "$output"
fi
echo "screenshot: $output"
