# Shared by the screenshot and installed-program scripts: a virtual 1024×768 X display with the
# program on it. Source this file, then call start_display and start_program.

# Starts Xvfb on $display (default :97) and waits until it answers.
start_display() {
    display=${display:-:${VANTREL_DISPLAY:-97}}
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill ${program_pid:-} "$xvfb_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
        DISPLAY=$display xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on $display" >&2
    return 1
}

# Starts the program given as $1 on the display and sets $window to its window's id once the
# window titled "Vantrel" is shown and painted.
start_program() {
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$1" &
    program_pid=$!
    window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Vantrel$' |
        head -n 1)
    if [ -z "$window" ]; then
        echo "no window titled Vantrel appeared" >&2
        return 1
    fi
    sleep 1 # let the first paint finish
}

# Clicks 显示, at the middle of the button in the window's own coordinates.
click_display() {
    DISPLAY=$display xdotool mousemove --window "$window" 292 420 click 1
    sleep 0.5
}

screenshot() {
    mkdir -p "$(dirname "$1")"
    DISPLAY=$display import -window root "$1"
}
