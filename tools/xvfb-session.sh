# Shared by the screenshot and installed-program scripts: a virtual 1024×768 X display of our
# own with the program on it. Source this file, then call start_display and start_program.

# Starts a new Xvfb on a display number of its own and sets $display. The number is drawn at
# random far above the few that servers given no number take (-displayfd alone counts from 0 up,
# and servers starting at once there race each other for the same number, a test's losing its
# socket): one held already makes the server end, and another is drawn. Xvfb says the number
# through -displayfd once it takes connections. -noreset: an X server resets itself whenever its
# last client leaves, and a client that connects during the reset fails ("Failed to open the
# display"); on a busy machine that happened to a window manager started just after the check
# that the screen answers.
start_display() {
    local number_file number
    number_file=$(mktemp)
    for _ in 1 2 3 4 5; do
        number=$((1000 + RANDOM % 30000))
        Xvfb ":$number" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
            3>"$number_file" >/dev/null 2>&1 &
        xvfb_pid=$!
        trap 'kill ${program_pid:-} "$xvfb_pid" 2>/dev/null || true' EXIT
        for _ in $(seq 100); do
            if [ -s "$number_file" ]; then
                display=:$(head -n 1 "$number_file")
                rm -f "$number_file"
                DISPLAY=$display xdpyinfo >/dev/null 2>&1 && return 0
                echo "Xvfb reported $display but does not answer there" >&2
                return 1
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    done
    rm -f "$number_file"
    echo "Xvfb did not start" >&2
    return 1
}

# Starts the program given as $1 on the display and sets $window to its window's id once the
# window titled "Vantrel" is shown and painted.
start_program() {
    if [ ! -x "$1" ]; then
        echo "no program to run at $1" >&2
        return 1
    fi
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$1" &
    program_pid=$!
    # timeout exits 124 when nothing appears; keep going so the reason is printed.
    window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Vantrel$') ||
        true
    window=${window%%$'\n'*} # the first, if several
    if [ -z "$window" ]; then
        if kill -0 "$program_pid" 2>/dev/null; then
            echo "no window titled Vantrel appeared within 20 s" >&2
        else
            echo "the program ended before its window appeared" >&2
        fi
        return 1
    fi
    # Once it is drawn: more than one colour, the same in two looks in a row.
    wait_until_drawn "" || echo "the window's drawing did not settle within 10 s" >&2
}

# A digest of the window's pixels as the screen shows them, and how many colours they have.
window_look() {
    DISPLAY=$display import -window "$window" -format '%# %k' info: 2>/dev/null
}

# Waits until the window shows a drawing other than `$1` (a look; "" for any), the same in two
# looks in a row and of more than one colour; at most 10 s, false then.
wait_until_drawn() {
    local last="" now
    for _ in $(seq 100); do
        now=$(window_look)
        if [ -n "$now" ] && [ "$now" = "$last" ] && [ "$now" != "$1" ] && [ "${now##* }" -gt 1 ]; then
            return 0
        fi
        last=$now
        sleep 0.1
    done
    return 1
}

# Clicks 显示, at the middle of the button in the window's own coordinates, and waits until the
# window shows what it brought.
click_display() {
    local before
    before=$(window_look)
    DISPLAY=$display xdotool mousemove --window "$window" 292 420 click 1
    wait_until_drawn "$before" || echo "the window did not change within 10 s of the click" >&2
}

screenshot() {
    mkdir -p "$(dirname "$1")"
    DISPLAY=$display import -window root "$1"
}
