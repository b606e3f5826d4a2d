#!/usr/bin/env bash
# Runs test suites again and again beside a load of twice as many busy workers (stress-ng) as
# the cores they run on, and prints each test's pass rate: a test that fails once in twenty runs
# on a busy machine fails here. Suites:
#   wm       the desktop window tests under their window managers and compositors (CTest's
#            tst_window_managers*, tst_message_focus_*, tst_wayland_title_bar_*), from build/ci
#   browser  the browser program's tests in Chromium and Firefox (web/test-in-browser.sh) on a
#            built dist folder: --dist DIR, else $VANTREL_WEB_DIST, else dist/web
# Usage: tools/soak.sh [--runs N] [--cores N] [--dist DIR] wm|browser...
#   --runs N   runs of each suite (default 20)
#   --cores N  the load and the tests pinned to the first N cores this script may use (taskset),
#              the load 2×N workers; without it, on every core it may use, twice as many workers
# Each run's output is kept in build/soak/; the table says which runs failed.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: $0 [--runs N] [--cores N] [--dist DIR] wm|browser..." >&2
    exit 2
}
runs=20
cores=
dist=${VANTREL_WEB_DIST:-dist/web}
suites=()
while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=${2:-}; shift 2 || usage ;;
    --cores) cores=${2:-}; shift 2 || usage ;;
    --dist) dist=${2:-}; shift 2 || usage ;;
    wm | browser) suites+=("$1"); shift ;;
    *) usage ;;
    esac
done
[ ${#suites[@]} -gt 0 ] || usage
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage

pin=()
if [ -n "$cores" ]; then
    [[ $cores =~ ^[1-9][0-9]*$ ]] || usage
    available=$(nproc)
    if [ "$cores" -gt "$available" ]; then
        echo "--cores $cores: only $available cores here" >&2
        exit 2
    fi
    # The first N of the cores this script may use (nproc counts those), so that soaks started
    # under taskset on cores of their own run side by side.
    mine=()
    for range in $(taskset -pc $$ | sed 's/.*: //' | tr ',' ' '); do
        if [[ $range == *-* ]]; then
            mine+=($(seq "${range%-*}" "${range#*-}"))
        else
            mine+=("$range")
        fi
    done
    chosen=$(IFS=,; echo "${mine[*]:0:$cores}")
    pin=(taskset -c "$chosen")
else
    cores=$(nproc)
fi
workers=$((2 * cores))

bash tools/install-deps.sh test
for suite in "${suites[@]}"; do
    case $suite in
    wm)
        cmake --preset ci >/dev/null
        cmake --build --preset ci
        ;;
    browser)
        if [ ! -f "$dist/index.html" ] && [ -z "$(ls -A "$dist" 2>/dev/null)" ]; then
            echo "The browser suite needs the built browser program in $dist, which is missing:" >&2
            echo "build it (tools/build-web.sh) or name its folder with --dist DIR or VANTREL_WEB_DIST." >&2
            exit 1
        fi
        if [ ! -d build/web-trixie/ui ]; then
            echo "The browser suite also needs the browser build in build/web-trixie (its update" >&2
            echo "test lays out a next release from it), which is missing: run tools/build-web.sh." >&2
            exit 1
        fi
        bash tools/install-deps.sh web-test
        ;;
    esac
done

logs=build/soak/$(date +%Y%m%d-%H%M%S)
mkdir -p "$logs"
declare -A passed=() ran=() failedIn=()
names=()

# Notes one test's outcome in one run.
note() { # NAME PASSED(0|1) RUN
    if [ -z "${ran[$1]:-}" ]; then
        names+=("$1")
        ran[$1]=0
        passed[$1]=0
    fi
    ran[$1]=$((ran[$1] + 1))
    if [ "$2" = 1 ]; then
        passed[$1]=$((passed[$1] + 1))
    else
        failedIn[$1]="${failedIn[$1]:-}${failedIn[$1]:+ }$3"
    fi
}

# The load, pinned as the tests are, for the whole of one run; it ends with the run.
load_pid=
start_load() {
    "${pin[@]}" stress-ng --cpu "$workers" --quiet &
    load_pid=$!
}
stop_load() {
    [ -z "$load_pid" ] && return
    kill "$load_pid" 2>/dev/null || true
    wait "$load_pid" 2>/dev/null || true
    load_pid=
}
trap stop_load EXIT

run_wm() { # RUN LOG
    local status=0
    "${pin[@]}" ctest --preset ci -R '^(tst_window_managers|tst_message_focus_|tst_wayland_title_bar_)' \
        >"$2" 2>&1 || status=$?
    # "12/34 Test #33: tst_window_managers_busy .....   Passed    8.30 sec", or ***Failed.
    local found=0 name outcome
    while read -r name outcome; do
        found=1
        if [ "$outcome" = Passed ]; then note "$name" 1 "$1"; else note "$name" 0 "$1"; fi
    done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: +([^ ]+) +\.* *([^ ]+).*/\1 \2/p' "$2")
    # The Qt Test rows that failed, by name, so the table says which.
    grep -oE '^FAIL!  : [^ ].*\)' "$2" | sed 's/^FAIL!  : /  row /' | sort -u >>"$2.rows" || true
    [ "$found" = 1 ] || note "wm: no test ran" 0 "$1"
    return "$status"
}

run_browser() { # RUN LOG
    local status=0
    "${pin[@]}" bash web/test-in-browser.sh "$dist" >"$2" 2>&1 || status=$?
    # Node's test runner, reporting in TAP when its output is not a terminal.
    local found=0 line name
    while IFS= read -r line; do
        found=1
        name=$(sed -E 's/^ *(not )?ok [0-9]+ - //; s/ # .*$//' <<<"$line")
        if [[ $line =~ ^\ *not\ ok ]]; then note "$name" 0 "$1"; else note "$name" 1 "$1"; fi
    done < <(grep -E '^ *(not )?ok [0-9]+ - ' "$2")
    [ "$found" = 1 ] || note "browser: no test ran" 0 "$1"
    return "$status"
}

echo "soak: ${suites[*]}, $runs runs each, beside $workers busy workers on $cores cores${pin:+ (${pin[*]})}; logs in $logs"
for run in $(seq "$runs"); do
    for suite in "${suites[@]}"; do
        log=$logs/$suite-$run.log
        start_load
        status=0
        "run_$suite" "$run" "$log" || status=$?
        stop_load
        echo "run $run/$runs, $suite: $([ "$status" = 0 ] && echo passed || echo "FAILED (see $log)")"
    done
done

echo
printf '%-60s %s\n' "test" "passed/runs"
for name in "${names[@]}"; do
    printf '%-60s %s%s\n' "$name" "${passed[$name]}/${ran[$name]}" \
        "${failedIn[$name]:+   failed in run ${failedIn[$name]}}"
done
rows=$(cat "$logs"/*.rows 2>/dev/null | sort | uniq -c || true)
if [ -n "$rows" ]; then
    echo
    echo "rows that failed (times):"
    echo "$rows"
fi
failures=0
for name in "${names[@]}"; do
    [ "${passed[$name]}" = "${ran[$name]}" ] || failures=$((failures + 1))
done
echo
echo "$failures of ${#names[@]} tests failed at least once"
[ "$failures" = 0 ]
