# Shared by the Windows test and bench scripts: Wine on a virtual X screen of our own. Source it
# from the checkout's root; it starts the screen and exports DISPLAY.
source tools/xvfb-session.sh

# The same runner as the tests' (it finds the 64-bit Wine).
wine=$(pwd)/windows/wine-run.sh
# The first of the two that exists. (No `command -v ... | head`: head may leave before the second
# name is written, and the pipe's failure ends the sourcing script.)
wineserver=
for candidate in /usr/lib/wine/wineserver64 wineserver; do
    if wineserver=$(command -v "$candidate"); then
        break
    fi
done

start_display
export DISPLAY=$display
# The Windows programs choose their platform themselves (a Linux session's, passed on by the
# runner, would not exist in the Windows Qt).
unset QT_QPA_PLATFORM
# No Mono or Gecko to install, and no debugging chatter.
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all

# new_prefix FOLDER [unmanaged]
# Making a prefix once ended with exit code 53 on a busy machine, and a second try in the same
# place passed: a prefix that fails is said, made anew once, and only then the failure stands.
new_prefix() {
    if ! make_prefix "$@"; then
        echo "making the Wine prefix $1 failed; making it anew" >&2
        "$wineserver" -k 2>/dev/null || true
        make_prefix "$@"
    fi
}
make_prefix() {
    export WINEPREFIX=$1
    rm -rf "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1 || return
    # With no window manager on the virtual screen, Wine waits two seconds at every window it
    # hides for a manager's answer; the tests, which make and hide hundreds, have Wine place and
    # frame its windows itself. (The artefacts are checked as a desktop shows them: the X window
    # is the client area.)
    if [ "${2:-}" = unmanaged ]; then
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
            >/dev/null 2>&1 || return
    fi
    "$wineserver" -w
}

# Wine's screen resolution (Windows' "LogPixels"): 96 is 100 %, 144 is 150 %.
set_dpi() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    "$wineserver" -k || true
    "$wineserver" -w || true
}

# A window manager, as on every desktop: it frames the windows and stacks a message box above
# the window it blocks.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    sleep 1
}
