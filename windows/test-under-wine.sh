#!/usr/bin/env bash
# Tests the Windows build by stand-in, under Wine on a virtual X screen of its own:
#   1. the Qt Test suites, cross-built, through CTest (windows/wine-run.sh is its emulator);
#   2. the artefacts in dist/windows, end to end, in a fresh Wine prefix: the installer's silent
#      install (files, Start-menu entry, the entry in Settings > Apps), the installed program's
#      window at 96 and 144 dpi, 显示 and the range message, a second install over the first,
#      the silent uninstall (nothing left), and the portable exe run from its unpacked zip.
# Run by tools/build-windows.sh test, after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
source windows/wine-session.sh

echo "==== the test suites under Wine"
new_prefix "$source_dir/build/windows/wine-prefix" unmanaged
ctest --preset windows

echo "==== the installer and the portable zip in a fresh Wine prefix, on a desktop"
start_window_manager
version=$(bash tools/project-version.sh)
setup=$source_dir/dist/windows/vantrel-$version-windows-x64-setup.exe
zip=$source_dir/dist/windows/vantrel-$version-windows-x64.zip
work=$(mktemp -d)
new_prefix "$work/prefix"
user_dir=$WINEPREFIX/drive_c/users/$(id -un)
programs=$user_dir/AppData/Local/Programs/Vantrel
shortcut=$user_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Vantrel\ 平键查询.lnk
fail() {
    echo "$*" >&2
    exit 1
}

# The entry in Settings > Apps, as Wine keeps it in the prefix's registry file once the
# wineserver has written it (reg.exe would print its Chinese in the console's code page).
uninstall_entry() {
    awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Vantrel\]/ { on = 1; next }
         /^\[/ { on = 0 }
         on' "$WINEPREFIX/user.reg" |
        python3 -c 'import re, sys
print(re.sub(r"\\x([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)), sys.stdin.read()))'
}
entries_in_settings() {
    grep -c '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Vantrel\]' \
        "$WINEPREFIX/user.reg" || true
}

install_silently() {
    "$wine" "$setup" /S
    "$wineserver" -w
    for file in vantrel.exe uninstall.exe LICENSE.txt THIRD-PARTY.txt 说明.txt; do
        [ -f "$programs/$file" ] || fail "the installer did not put down $file"
    done
    [ -f "$shortcut" ] || fail "no Start-menu entry"
    entry=$(uninstall_entry)
    for value in "DisplayName.*Vantrel 平键与键槽尺寸查询" "DisplayVersion.*$version" \
        "Publisher.*The Vantrel developers" "DisplayIcon.*vantrel.exe" "UninstallString.*uninstall.exe"; do
        grep -q "$value" <<<"$entry" || fail "the entry in Settings > Apps lacks $value"
    done
}

# Starts a Windows program and sets $window to its window "Vantrel"; checks its size.
run_program() {
    "$wine" "$1" >/dev/null 2>&1 &
    disown # ended with the wineserver, not waited for
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Vantrel$' | head -n 1) || true
    [ -n "$window" ] || fail "no window titled Vantrel appeared for $1"
    sleep 2
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "window $WIDTH×$HEIGHT at $X,$Y"
    [ "$WIDTH×$HEIGHT" = "$2" ] || fail "the window is $WIDTH×$HEIGHT, not $2"
}
stop_program() {
    "$wineserver" -k || true
    "$wineserver" -w || true
}

# 显示 fills the key section box; 600 then brings a message box of its own.
dark_share_of_tj() {
    import -window "$window" png:- | convert - -crop 85x14+282+34 -colorspace gray -threshold 50% \
        -negate -format '%[fx:mean]' info:
}
check_display_and_message() {
    [ "$(dark_share_of_tj)" = 0 ] || fail "TJ is not empty at start"
    xdotool mousemove --window "$window" 292 420 click 1
    sleep 1
    awk -v share="$(dark_share_of_tj)" 'BEGIN { exit !(share > 0.02) }' || fail "显示 did not fill TJ"
    xdotool mousemove --window "$window" 320 16 click --repeat 2 1
    xdotool key ctrl+a type 600
    xdotool mousemove --window "$window" 292 420 click 1
    sleep 2
    message=$(xdotool search --onlyvisible --name '^Vantrel$' | grep -vx "$window" | head -n 1) ||
        fail "600 brought no message box"
    import -window "$message" "$source_dir/build/windows/installed-message.png"
    # Its one button, 确定, at the lower right.
    eval "$(xdotool getwindowgeometry --shell --prefix MESSAGE_ "$message")"
    xdotool mousemove --window "$message" $((MESSAGE_WIDTH - 48)) $((MESSAGE_HEIGHT - 22)) click 1
    sleep 1
    if xdotool search --onlyvisible --name '^Vantrel$' | grep -qx "$message"; then
        fail "the message box did not close on 确定"
    fi
}

install_silently
set_dpi 96
run_program "$programs/vantrel.exe" 489×440
check_display_and_message
import -window root "$source_dir/build/windows/installed-96dpi.png"
stop_program
set_dpi 144
run_program "$programs/vantrel.exe" 734×660
import -window root "$source_dir/build/windows/installed-144dpi.png"
stop_program
set_dpi 96

echo "a second install over the first"
install_silently
[ "$(entries_in_settings)" = 1 ] || fail "not one entry in Settings > Apps after a second install"

echo "the silent uninstall"
# As Settings > Apps runs it; it goes on from a copy in the temporary folder, and the wineserver
# waits for that too.
"$wine" "$programs/uninstall.exe" /S
"$wineserver" -w
[ ! -e "$programs" ] || fail "the uninstall left $programs: $(ls -A "$programs")"
[ ! -e "$shortcut" ] || fail "the uninstall left the Start-menu entry"
[ "$(entries_in_settings)" = 0 ] || fail "the uninstall left the entry in Settings > Apps"

echo "the portable exe from its unpacked zip, in a folder of any name"
portable_dir="$work/便携 版"
mkdir -p "$portable_dir"
unzip -q "$zip" -d "$portable_dir"
run_program "$(ls "$portable_dir"/*/vantrel.exe)" 489×440
stop_program
rm -rf "$work"
echo "Windows artefacts: installed, ran at 96 and 144 dpi, uninstalled, ran portable"
