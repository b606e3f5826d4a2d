#!/usr/bin/env bash
# Checks an installed program the way a user meets it: on a 1024×768 screen the window
# "Vantrel" appears, 489 × 440 and centred, and a click on 显示 fills the key section box.
# Usage: tools/check-installed.sh PROGRAM SCREENSHOT.png
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM SCREENSHOT.png" >&2
    exit 2
fi
# Resolved before changing to the repo root, so paths relative to the caller hold.
case $1 in
*/*) program=$(realpath -m "$1") ;;
*) program=$(command -v "$1" || echo "$1") ;; # a bare name is looked up on PATH
esac
output=$(realpath -m "$2")
cd "$(dirname "$0")/.."
source tools/xvfb-session.sh

start_display
start_program "$program"

eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
echo "window $WIDTH×$HEIGHT at $X,$Y"
if [ "$WIDTH" != 489 ] || [ "$HEIGHT" != 440 ]; then
    echo "the window is $WIDTH×$HEIGHT, not 489×440" >&2
    exit 1
fi
# Centred: (1024 - 489) / 2 and (768 - 440) / 2, give or take a pixel of rounding.
if [ $((X - 267)) -lt -1 ] || [ $((X - 267)) -gt 1 ] || [ $((Y - 164)) -lt -1 ] || [ $((Y - 164)) -gt 1 ]; then
    echo "the window is at $X,$Y, not centred at 267,164" >&2
    exit 1
fi

# The key section box TJ, inside the window at 280,32, 89×18: dark pixels of lettering show
# in it only once the lookup has filled it.
dark_share() {
    convert "$1" -crop "85x14+$((X + 282))+$((Y + 34))" -colorspace gray -threshold 50% -negate \
        -format '%[fx:mean]' info:
}
before=$(mktemp --suffix=.png)
screenshot "$before"
click_display
screenshot "$output"
empty=$(dark_share "$before")
filled=$(dark_share "$output")
rm -f "$before"
echo "dark share of TJ: $empty before 显示, $filled after"
if ! awk -v a="$empty" -v b="$filled" 'BEGIN { exit !(a == 0 && b > 0.02) }'; then
    echo "显示 did not fill TJ" >&2
    exit 1
fi
echo "installed program: window and lookup work; screenshot $output"
