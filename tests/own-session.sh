# shellcheck shell=bash
# Sourced at the top of a test runner: runs the runner in a session of its own, with a runtime
# folder of its own (XDG_RUNTIME_DIR, fresh, mode 0700), so that nothing it starts (a bus, a
# compositor, a window manager, the daemons these start on demand) shares the user's sockets, as
# the accessibility bus's would in ~/.cache/at-spi without one. At the runner's end, call
# end_own_session (from its EXIT trap): every process left in the session is ended, then the
# folder removed. A daemon that leaves the session on its own (dbus-daemon --fork) is not
# followed: start daemons in the foreground, in the background of the runner.
# Usage: source "$(dirname "$0")/own-session.sh" "$@"

if [ "$(ps -o sid= -p $$ | tr -d ' ')" != "$$" ]; then
    exec setsid --wait "$0" "$@"
fi

# A Wayland socket named within the caller's runtime folder is still found from this one.
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${WAYLAND_DISPLAY#/}" = "$WAYLAND_DISPLAY" ] &&
    [ -n "${XDG_RUNTIME_DIR:-}" ]; then
    export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY
fi
own_runtime=$(mktemp -d)
chmod 700 "$own_runtime"
export XDG_RUNTIME_DIR=$own_runtime

# The processes of this session other than this shell (and the commands that list them).
session_processes() {
    local listing pid sid
    listing=$(ps -e -o pid= -o sid=) # listed first: the listing's own processes have ended
    while read -r pid sid; do
        if [ "$sid" = $$ ] && [ "$pid" != $$ ] && kill -0 "$pid" 2>/dev/null; then
            echo "$pid"
        fi
    done <<<"$listing"
}

end_own_session() {
    local left
    left=$(session_processes)
    if [ -n "$left" ]; then
        # shellcheck disable=SC2086
        kill $left 2>/dev/null || true
        # Until they have gone, at most 3 s; then they are made to.
        for _ in $(seq 30); do
            left=$(session_processes)
            [ -z "$left" ] && break
            sleep 0.1
        done
        # shellcheck disable=SC2086
        [ -z "$left" ] || kill -KILL $left 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$own_runtime"
}
