#!/usr/bin/env bash
# The Windows build's figures: the exe's and the portable zip's size, and, under Wine on a
# virtual X screen with a window manager, startup to the end of the window's first paint and
# the peak working set, against its two floors built by the same toolchain (bench/floors.h: a
# plain window of the same size with one line of Chinese, and the Designer form alone with its
# drawing). Each side runs in fresh processes, the three in turn; medians are printed.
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

# Wine's clock for Windows' performance counter, which the probe's clock reads: the host's raw
# monotonic one (the plain monotonic clock, slewed, drifts from it).
wine_clock_ns() { python3 -c 'import time; print(time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW))'; }

# Prints "MILLISECONDS PEAK_BYTES" for one run of the probe in mode $1: from just before Wine
# starts it to the end of its first paint, as the probe tells. What Qt and Wine say on the way
# (Wine lacks some of Windows' DPI calls) is shown only if the probe fails.
messages=build/windows/bench/startup_probe.log
run_once() {
    local started output
    started=$(wine_clock_ns)
    output=$("$wine" "$stripped" "$1" 2>"$messages") || {
        cat "$messages" >&2
        echo "the probe failed in mode $1" >&2
        return 1
    }
    awk -v started="$started" '{ printf "%.1f %s\n", ($1 - started) / 1e6, $2 }' <<<"$output"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

if [ -n "$profile" ]; then
    # Each step's milliseconds from the end of the one before; the first from the process's
    # creation.
    steps=$(mktemp)
    for round in $(seq 0 "$rounds"); do
        for side in form floor form-floor; do
            started=$(wine_clock_ns)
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
    printf '  %-26s %10s %10s %10s\n' step program bare "form floor"
    step_median() { # SIDE STEP: its median, or – where the side has no such step
        local values
        values=$(awk -v side="$1" -v s="$2" '$1 == side && $2 == s { print $3 }' "$steps")
        if [ -n "$values" ]; then median <<<"$values" | awk '{ printf "%.2f", $1 }'; else echo –; fi
    }
    for step in $(awk '$1 == "form" { print $2 }' "$steps" | awk '!seen[$0]++'); do
        printf '  %-26s %10s %10s %10s\n' "$step" "$(step_median form "$step")" \
            "$(step_median floor "$step")" "$(step_median form-floor "$step")"
    done
    rm -f "$steps"
    exit
fi

form_samples=() floor_samples=() form_floor_samples=()
# One unmeasured round each warms the file cache; each round starts one side further along.
turns=(form floor form-floor form floor)
for round in $(seq 0 "$rounds"); do
    for side in "${turns[@]:round % 3:3}"; do
        sample=$(run_once "$side")
        [ "$round" -gt 0 ] || continue
        case $side in
        form) form_samples+=("$sample") ;;
        floor) floor_samples+=("$sample") ;;
        form-floor) form_floor_samples+=("$sample") ;;
        esac
    done
done
column_median() { printf '%s\n' "${@:2}" | cut -d ' ' -f "$1" | median; }
form_ms=$(column_median 1 "${form_samples[@]}")
floor_ms=$(column_median 1 "${floor_samples[@]}")
form_floor_ms=$(column_median 1 "${form_floor_samples[@]}")
form_peak=$(column_median 2 "${form_samples[@]}")
floor_peak=$(column_median 2 "${floor_samples[@]}")
form_floor_peak=$(column_median 2 "${form_floor_samples[@]}")
# Against a floor, round by round: the program's milliseconds and bytes over the floor's.
round_ratios() { paste -d ' ' <(printf '%s\n' "${form_samples[@]}") <(printf '%s\n' "$@") |
    awk '{ print $1 / $3, $2 / $4 }'; }
ratios() { # LABEL FLOOR_MS FLOOR_PEAK FLOOR_SAMPLES...
    local label=$1 ms=$2 peak=$3 per_round
    shift 3
    per_round=$(round_ratios "$@")
    awk -v label="$label" -v ft="$form_ms" -v lt="$ms" -v fm="$form_peak" -v lm="$peak" \
        -v rt="$(cut -d ' ' -f 1 <<<"$per_round" | median)" \
        -v rm="$(cut -d ' ' -f 2 <<<"$per_round" | median)" 'BEGIN {
        printf "  against the %s: startup %.3f x, peak working set %.3f x (ratio of medians);", label, ft / lt, fm / lm
        printf " median of the rounds %.3f x, %.3f x\n", rt, rm
    }'
}
echo "startup to first paint, median of $rounds runs each, the three alternating (Wine $("$wine" --version)):"
awk -v ft="$form_ms" -v bt="$floor_ms" -v ct="$form_floor_ms" \
    -v fm="$form_peak" -v bm="$floor_peak" -v cm="$form_floor_peak" 'BEGIN {
    printf "  FormVantrel   %8.1f ms   peak working set %7.1f MiB\n", ft, fm / 1048576
    printf "  bare window   %8.1f ms   peak working set %7.1f MiB\n", bt, bm / 1048576
    printf "  form floor    %8.1f ms   peak working set %7.1f MiB\n", ct, cm / 1048576
}'
ratios "bare window" "$floor_ms" "$floor_peak" "${floor_samples[@]}"
ratios "form floor" "$form_floor_ms" "$form_floor_peak" "${form_floor_samples[@]}"
