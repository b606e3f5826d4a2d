#!/usr/bin/env bash
# Tests the Windows program as a screen reader (Narrator, NVDA) meets it, through UI Automation,
# under Wine 10 on a virtual X screen with a window manager: windows/uia-client.cpp, cross-built
# here, starts dist/windows/vantrel.exe, compares every control's name, AutomationId, type,
# frame, rectangle and read-only state with the form (windows/uia-expected.py reads it), then
# types 600, presses 显示 and checks the message with its text and 确定 holding the focus, and
# the focus back on 显示 after it; by keyboard where Wine's UI Automation lacks the Value and
# Invoke patterns and SetFocus, as it says. It runs in a kept Debian 13 chroot
# (tools/debian-chroot.sh), whose Wine has the UI Automation client that Debian 12's lacks, and
# whose mingw-w64 has the client API's headers; on Debian 13 itself it runs on the host.
# Run by tools/build-windows.sh test, after the build. The screen with the message shown is left
# in build/windows/uia/message.png (.bmp where ImageMagick is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/windows/uia

if [ "${1:-}" != --here ]; then
    [ -f dist/windows/vantrel.exe ] || {
        echo "no dist/windows/vantrel.exe: run tools/build-windows.sh first" >&2
        exit 1
    }
    mkdir -p "$out"
    # What the form says a screen reader finds, read where Python is.
    python3 windows/uia-expected.py ui/FormVantrel.ui >"$out/expected.tsv"
    status=0
    bash tools/debian-chroot.sh trixie 'bash windows/test-uia-under-wine.sh --here' || status=$?
    if [ -f "$out/message.bmp" ] && command -v convert >/dev/null 2>&1; then
        convert "$out/message.bmp" "$out/message.png" && rm -f "$out/message.bmp"
    fi
    exit "$status"
fi

bash tools/install-deps.sh uia
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -municode -static \
    -o "$out/uia-client.exe" windows/uia-client.cpp -lole32 -loleaut32 -luuid -lgdi32
source windows/wine-session.sh
"$wine" --version
new_prefix "$(pwd)/$out/wine-prefix"
# A program that crashes ends; Wine's debugger would hold it open until the watchdog fires.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d"
start_window_manager
windows_path() { winepath -w "$1" 2>/dev/null; }
rm -f "$out/message.bmp" "$out/message.png"
"$wine" "$out/uia-client.exe" "$(windows_path dist/windows/vantrel.exe)" \
    "$(windows_path "$out/expected.tsv")" "$(windows_path "$out/message.bmp")"
