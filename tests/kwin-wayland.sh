#!/usr/bin/env bash
# Starts KDE's Wayland compositor with the given arguments, where the machine lets it start.
# Debian gives kwin_wayland a file capability (to raise its own limits), and a container that may
# not grant it refuses to start the program at all. A copy carries no capability; kwin takes its
# plugins from where it is installed, and wants its own name. The copy goes into the session's
# XDG_RUNTIME_DIR, which the caller removes.
# Usage: tests/kwin-wayland.sh [KWIN ARGUMENTS...]
set -euo pipefail

kwin=$(command -v kwin_wayland)
if ! "$kwin" --version >/dev/null 2>&1; then
    : "${XDG_RUNTIME_DIR:?the copy goes into XDG_RUNTIME_DIR}"
    mkdir -p "$XDG_RUNTIME_DIR/bin"
    cp "$kwin" "$XDG_RUNTIME_DIR/bin/kwin_wayland"
    kwin=$XDG_RUNTIME_DIR/bin/kwin_wayland
    echo "kwin-wayland.sh: kwin_wayland may not start here with its file capability; running a copy without it" >&2
fi
exec "$kwin" "$@"
