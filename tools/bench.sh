#!/usr/bin/env bash
# Builds the benchmarks and prints their figures: one lookup run, and the window's startup
# time and peak memory on a virtual X display against two floors (bench/floors.h), the bare
# window and the form alone: medians, and the ratio against each.
# Usage: tools/bench.sh [ROUNDS]           (startup rounds per side, default 30)
#        tools/bench.sh windows [ROUNDS]   the Windows build's sizes, and its startup under Wine
#                                          against both floors (default 20 rounds)
#        tools/bench.sh windows profile [ROUNDS]   the same start step by step (default 10)
#        tools/bench.sh web [ROUNDS]       dist/web in headless Chromium against the same page
#                                          with each floor's window (the bare one, the form):
#                                          first paint cold and from the cache, from a server
#                                          with brotli and from one that compresses nothing, and
#                                          the first visit's downloads from each (default 10
#                                          rounds)
#        tools/bench.sh web profile [ROUNDS]   the start in that page step by step, the
#                                          program's and both floors' (default 10 rounds)
#        tools/bench.sh web cpu [ROUNDS [FUNCTION]]   where the CPU time from main to the first
#                                          paint goes in that page, by function, the program's
#                                          against the floor's, and below FUNCTION if named
#                                          (default 7 rounds)
#        tools/bench.sh profile [ROUNDS]   where the window's start goes, step by step, against
#                                          the floors' (default 30 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = windows ]; then
    bash tools/build-windows.sh
    if [ "${2:-}" = profile ]; then
        exec bash windows/bench-under-wine.sh profile "${3:-10}"
    fi
    exec bash windows/bench-under-wine.sh "${2:-20}"
fi
if [ "${1:-}" = web ]; then
    bash tools/build-web.sh
    exec bash web/bench-in-browser.sh "${@:2}"
fi
source tools/xvfb-session.sh

bash tools/install-deps.sh test
cmake --preset default
cmake --build --preset default --target bench_lookup bench_startup startup_probe

startup() { # [--profile] ROUNDS
    start_display
    DISPLAY=$display QT_QPA_PLATFORM=xcb build/default/bench/bench_startup "${@:1:$#-1}" \
        build/default/bench/startup_probe "${@: -1}" 2> >(grep -v XDG_RUNTIME_DIR >&2)
}
if [ "${1:-}" = profile ]; then
    echo "==== the start, step by step"
    startup --profile "${2:-30}"
    exit
fi

echo
echo "==== one lookup run"
build/default/bench/bench_lookup --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

echo
echo "==== startup"
startup "${1:-30}"
