#!/usr/bin/env bash
# The Windows build's figures: the exe's and the portable zip's size, and, under Wine on a
# virtual X screen with a window manager, startup to the end of the window's first paint and
# the peak working set, against the toolkit's floor built by the same toolchain (a plain window
# of the same size with one line of Chinese; bench/startup_probe.cpp). Each side runs in fresh
# processes, alternately; medians are printed.
# Run by tools/bench.sh windows, after the build.
# Usage: windows/bench-under-wine.sh [ROUNDS]           (default 20)
#        windows/bench-under-wine.sh profile [ROUNDS]   where the start goes, step by step
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
profile=
if [ "${1:-}" = profile ]; then
    profile=profile
    shift
fi
rounds=${1:-20}

version=$(bash tools/project-version.sh)
exe=dist/windows/vantrel.exe
zip=dist/windows/vantrel-$version-windows-x64.zip
probe=build/windows/bench/startup_probe.exe
for file in "$exe" "$zip" "$probe"; do
    [ -f "$file" ] || {
        echo "$file is missing: build with tools/build-windows.sh first" >&2
        exit 1
    }
done

mebibytes() { awk -v bytes="$1" 'BEGIN { printf "%.1f MiB", bytes / 1048576 }'; }
echo "==== sizes"
echo "  vantrel.exe            $(mebibytes "$(stat -c %s "$exe")")"
echo "  $(basename "$zip")  $(mebibytes "$(stat -c %s "$zip")")"

echo
echo "==== startup under Wine"
# Stripped, as the program ships.
stripped=build/windows/bench/startup_probe-stripped.exe
x86_64-w64-mingw32-strip -o "$stripped" "$probe"
source windows/wine-session.sh
start_window_manager
new_prefix "$source_dir/build/windows/bench-prefix"
# A wineserver that stays, as Windows' own services do: each start pays for the program, not
# for starting Wine.
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT

# Prints "MILLISECONDS PEAK_BYTES" for one run of the probe in mode $1. What Qt and Wine say on
# the way (Wine lacks some of Windows' DPI calls) is shown only if the probe fails.
messages=build/windows/bench/startup_probe.log
run_once() {
    local started output ended
    started=$(date +%s%N)
    output=$("$wine" "$stripped" "$1" 2>"$messages") || {
        cat "$messages" >&2
        echo "the probe failed in mode $1" >&2
        return 1
    }
    ended=$(date +%s%N)
    echo "$(((ended - started) / 1000)) ${output#* }" | awk '{ printf "%.1f %s\n", $1 / 1000, $2 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

if [ -n "$profile" ]; then
    # Each step's milliseconds from the end of the one before; the first from the process's
    # creation, on the clock Wine's own runs on (the host's monotonic one).
    steps=$(mktemp)
    for round in $(seq 0 "$rounds"); do
        for side in form floor; do
            started=$(python3 -c 'import time; print(time.monotonic_ns())')
            output=$("$wine" "$stripped" "$side" profile 2>"$messages") || {
                cat "$messages" >&2
                exit 1
            }
            [ "$round" -gt 0 ] || continue
            awk -v side="$side" -v started="$started" '
                $1 == "drawing-decode" { print side, $1, $2 / 1e6; next }
                { print side, $1, ($2 - (NR == 1 ? started : previous)) / 1e6; previous = $2 }
                END { print side, "total", (previous - started) / 1e6 }' <<<"$output" >>"$steps"
        done
    done
    echo "where the start goes under Wine, median ms of $rounds runs each:"
    printf '  %-26s %10s %10s\n' step program floor
    for step in $(awk '$1 == "form" { print $2 }' "$steps" | awk '!seen[$0]++'); do
        form_ms=$(awk -v s="$step" '$1 == "form" && $2 == s { print $3 }' "$steps" | median)
        floor_ms=–
        if grep -q "^floor $step " "$steps"; then
            floor_ms=$(awk -v s="$step" '$1 == "floor" && $2 == s { print $3 }' "$steps" | median)
        fi
        printf '  %-26s %10.2f %10s\n' "$step" "$form_ms" "$floor_ms"
    done
    rm -f "$steps"
    exit
fi

form_samples=() floor_samples=()
# One unmeasured round each warms the file cache.
for round in $(seq 0 "$rounds"); do
    form=$(run_once form)
    floor=$(run_once floor)
    if [ "$round" -gt 0 ]; then
        form_samples+=("$form")
        floor_samples+=("$floor")
    fi
done
column_median() { printf '%s\n' "${@:2}" | cut -d ' ' -f "$1" | median; }
form_ms=$(column_median 1 "${form_samples[@]}")
floor_ms=$(column_median 1 "${floor_samples[@]}")
form_peak=$(column_median 2 "${form_samples[@]}")
floor_peak=$(column_median 2 "${floor_samples[@]}")
echo "startup to first paint, median of $rounds runs each (Wine $("$wine" --version)):"
awk -v ft="$form_ms" -v lt="$floor_ms" -v fm="$form_peak" -v lm="$floor_peak" 'BEGIN {
    printf "  FormVantrel   %8.1f ms   peak working set %7.1f MiB\n", ft, fm / 1048576
    printf "  toolkit floor %8.1f ms   peak working set %7.1f MiB\n", lt, lm / 1048576
    printf "  ratio         %8.3f x    %24.3f x\n", ft / lt, fm / lm
}'
