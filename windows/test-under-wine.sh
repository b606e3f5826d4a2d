#!/usr/bin/env bash
# Tests the Windows build by stand-in, under Wine on a virtual X screen of its own:
#   1. the Qt Test suites, cross-built, through CTest (windows/wine-run.sh is its emulator);
#   2. the artefacts in dist/windows, end to end, in a fresh Wine prefix: the installer's silent
#      install (files, Start-menu entry, the entry in Settings > Apps), the installed program's
#      window at 96 and 144 dpi, 显示 and the range message; that neither the installer nor the
#      uninstaller reports success while the program runs or while another program holds its
#      file open (silent: exit code 2, nothing changed; interactive: the message, then 重试 once
#      the program is closed); a second install over the first and one into another folder (one
#      entry, one copy); the silent uninstall (nothing left); the portable exe from its zip.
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

# first_window TITLE_REGEX: the first visible window so titled, waiting up to a minute for one;
# empty if none came. (xdotool's own --sync gives up when a window it looks at goes meanwhile.)
first_window() {
    local found
    for _ in $(seq 120); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) || true
        found=${found%%$'\n'*}
        if [ -n "$found" ]; then
            echo "$found"
            return
        fi
        sleep 0.5
    done
}

# Starts a Windows program and sets $window to its window "Vantrel"; checks its size.
run_program() {
    "$wine" "$1" >/dev/null 2>&1 &
    disown # ended with the wineserver, not waited for
    window=$(first_window '^Vantrel$')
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
    local titled
    titled=$(xdotool search --onlyvisible --name '^Vantrel$') || true
    message=$(grep -vx "$window" <<<"$titled") || true
    message=${message%%$'\n'*}
    [ -n "$message" ] || fail "600 brought no message box"
    import -window "$message" "$source_dir/build/windows/installed-message.png"
    # Its one button, 确定, at the lower right.
    eval "$(xdotool getwindowgeometry --shell --prefix MESSAGE_ "$message")"
    xdotool mousemove --window "$message" $((MESSAGE_WIDTH - 48)) $((MESSAGE_HEIGHT - 22)) click 1
    sleep 1
    titled=$(xdotool search --onlyvisible --name '^Vantrel$') || true
    if grep -qx "$message" <<<"$titled"; then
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

echo "the uninstaller's own version resource says it uninstalls"
has_utf16() { # FILE TEXT: the file holds TEXT in UTF-16, as Windows' resources are
    python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' "$@"
}
has_utf16 "$programs/uninstall.exe" '查询 卸载程序' || fail "uninstall.exe is not named 卸载程序"
has_utf16 "$setup" '查询 安装程序' || fail "the installer is not named 安装程序"

# The install as it stands, to compare with after a refused install or uninstall: the program's
# time is set back, so that a rewritten program shows.
touch -d 2001-01-01 "$programs/vantrel.exe"
snapshot() { (cd "$programs" && ls -l --time-style=+%s) && uninstall_entry && ls "$shortcut"; }
before=$(snapshot)
unchanged() {
    [ "$(snapshot)" = "$before" ] || fail "$1 changed the install: $(diff <(echo "$before") <(snapshot))"
}
# expect_refused WHAT PROGRAM ARGS...: exit code 2, the install as it was.
expect_refused() {
    local what=$1 status=0
    shift
    "$wine" "$@" || status=$?
    [ "$status" = 2 ] || fail "$what ended with exit code $status, not 2"
    unchanged "$what"
}
# The uninstaller as a script runs it to wait for its exit code: in place, from its folder.
uninstall_in_place=("$programs/uninstall.exe" /S "_?=$(winepath -w "$programs" 2>/dev/null)")
stop_running_copy() {
    "$wine" taskkill /f /im vantrel.exe >/dev/null 2>&1 || true
    sleep 1
}

echo "install and uninstall while the program runs"
run_program "$programs/vantrel.exe" 489×440
expect_refused "the silent install over the running program" "$setup" /S
expect_refused "the silent uninstall while the program runs" "${uninstall_in_place[@]}"

echo "interactive: the message, then 重试 once the program is closed"
# In a Chinese locale, as a Chinese Windows shows the message box's own buttons (重试, 取消).
LANG=zh_CN.UTF-8 "$wine" "$setup" >/dev/null 2>&1 &
installer_pid=$!
# Its windows are titled "Vantrel 平键与键槽尺寸查询 VERSION 安装" (matched by the ASCII part).
installer_title="^Vantrel .* ${version//./\\.} "
message=$(first_window "$installer_title")
[ -n "$message" ] || fail "the installer showed nothing while the program runs"
import -window "$message" "$source_dir/build/windows/installer-program-runs.png"
unchanged "the installer's message"
stop_running_copy
xdotool windowactivate --sync "$message" key Return # 重试
sleep 2
# License (我接受), folder (安装), then the finish page: 完成 starts the program.
for page in license folder; do
    wizard=$(first_window "$installer_title")
    import -window "$wizard" "$source_dir/build/windows/installer-$page.png"
    xdotool windowactivate --sync "$wizard" key Return
    sleep 2
done
sleep 3
import -window "$wizard" "$source_dir/build/windows/installer-finish.png"
xdotool windowactivate --sync "$wizard" key Return
wait "$installer_pid" || fail "the interactive install after 重试 ended with exit code $?"
[ "$(stat -c %Y "$programs/vantrel.exe")" != "$(date -d 2001-01-01 +%s)" ] ||
    fail "the interactive install after 重试 did not write the program"
window=$(first_window '^Vantrel$')
[ -n "$window" ] || fail "the finish page's 完成 did not start the program"
stop_running_copy

echo "install and uninstall while another program holds the program's file open"
x86_64-w64-mingw32-gcc -municode -O2 -o "$work/hold-open.exe" windows/hold-open.c
touch -d 2001-01-01 "$programs/vantrel.exe"
before=$(snapshot)
: >"$work/held"
"$wine" "$work/hold-open.exe" "$(winepath -w "$programs/vantrel.exe" 2>/dev/null)" >"$work/held" &
holder=$!
timeout 30 bash -c "until grep -q held '$work/held'; do sleep 0.2; done" || fail "the file was not held open"
expect_refused "the silent install over a file held open" "$setup" /S
expect_refused "the silent uninstall of a file held open" "${uninstall_in_place[@]}"
kill "$holder"
"$wine" taskkill /f /im hold-open.exe >/dev/null 2>&1 || true

echo "a second install over the first"
install_silently
[ "$(entries_in_settings)" = 1 ] || fail "not one entry in Settings > Apps after a second install"

echo "a second install into another folder replaces the first"
# (No space in it: Wine quotes such an argument, and /D= takes none.)
other='C:\其他程序\Vantrel'
other_unix=$WINEPREFIX/drive_c/其他程序/Vantrel
"$wine" "$setup" /S "/D=$other"
"$wineserver" -w
[ -f "$other_unix/vantrel.exe" ] || fail "the install into $other put down no program"
[ ! -e "$programs" ] || fail "the install into $other left the first copy: $(ls -A "$programs")"
[ "$(entries_in_settings)" = 1 ] || fail "not one entry in Settings > Apps after an install elsewhere"
grep -qF "其他程序" <<<"$(uninstall_entry)" || fail "the entry in Settings > Apps does not name $other"
programs=$other_unix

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
echo "Windows artefacts: installed, ran at 96 and 144 dpi, refused while in use, replaced, uninstalled, ran portable"
