#!/usr/bin/env bash
# Runs a Windows program under Wine, as CTest's emulator for the Windows build. Wine drops the
# host's QT_* variables (a Windows Qt must not read a Linux desktop's settings) and passes
# WINEQT_* on as QT_*: the test's own QT_* settings go through that way.
# Usage: windows/wine-run.sh PROGRAM.exe [ARGS...]   (WINEPREFIX and DISPLAY as Wine needs them)
set -euo pipefail
# Qt on Windows writes its messages and test logs to the debugger when no console is attached,
# as none is under CTest: to the output, as on Linux, instead.
export QT_FORCE_STDERR_LOGGING=1
for variable in $(compgen -e); do
    case $variable in
    QT_*)
        export "WINE$variable=${!variable}"
        unset "$variable"
        ;;
    esac
done
# Debian's wine command insists on the 32-bit Wine; the 64-bit loader runs 64-bit programs alone.
for wine in /usr/lib/wine/wine64 wine64 wine; do
    if command -v "$wine" >/dev/null 2>&1; then
        exec "$wine" "$@"
    fi
done
echo "Wine is not installed" >&2
exit 127
