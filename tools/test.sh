#!/usr/bin/env bash
# Installs what is missing, then builds and checks everything headless:
#   1. the commands, paths and links that README.md and docs/ quote (tools/check-docs.py), first,
#      as it takes a moment;
#   2. the test suite, built with warnings as errors;
#   3. the test suite again under AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the lookup fuzzed for a bounded time (VANTREL_FUZZ_SECONDS, default 30);
#   5. the lookup core alone, built with clang against LLVM's libc++ (as on macOS), with the
#      fuzz target's checks replayed over its corpus, which need no Qt;
#   6. the Debian package (lintian), its desktop entry and AppStream metadata, its --help and
#      --version, and the packaged program on a virtual screen. The package is unpacked into the build folder and checked there; in
#      CI (CI set), where the machine is disposable, it is also installed with apt-get and the
#      installed program is checked.
# Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh test
export QT_QPA_PLATFORM=offscreen
passed=0
stage() { echo; echo "==== $*"; }
# A stage that configures, builds and tests one preset: tested_preset PRESET TITLE
tested_preset() {
    stage "$2"
    cmake --preset "$1"
    cmake --build --preset "$1"
    ctest --preset "$1"
    passed=$((passed + 1))
}

stage "the commands, paths and links the README and docs quote"
python3 tools/check-docs.py
passed=$((passed + 1))

tested_preset ci "tests"
tested_preset asan "tests under AddressSanitizer and UndefinedBehaviorSanitizer"

stage "fuzzing the lookup"
cmake --preset fuzz
cmake --build --preset fuzz
corpus=build/fuzz/corpus
mkdir -p "$corpus"
log=build/fuzz/fuzz.log
if ! build/fuzz/tests/fuzz/fuzz_lookup -max_total_time="${VANTREL_FUZZ_SECONDS:-30}" \
    -print_final_stats=1 -artifact_prefix=build/fuzz/ "$corpus" tests/fuzz/corpus >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "the fuzzer found a failing input; it is saved in build/fuzz/" >&2
    exit 1
fi
grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec))' "$log"
passed=$((passed + 1))

tested_preset libcxx "the lookup core with clang and libc++"

stage "Debian package and the packaged program"
rm -f build/ci/vantrel_*.deb
(cd build/ci && cpack)
package=$(ls build/ci/vantrel_*.deb)
dpkg-deb --info "$package" | grep -E '^ (Package|Version|Depends):'
rm -rf build/ci/package-root
dpkg-deb -x "$package" build/ci/package-root
# No error and no warning from Debian's package checker, pedantic tags shown too.
lintian --pedantic --fail-on error,warning "$package"
desktop-file-validate build/ci/package-root/usr/share/applications/vantrel.desktop
# The metadata as installed, with the desktop entry it names: pedantic, no error and no warning
# (what is left are notes, "I:").
appstream_report=$(appstreamcli validate-tree --pedantic --no-net build/ci/package-root)
echo "$appstream_report"
if grep -qE '^ *[EW]:' <<<"$appstream_report"; then
    echo "the AppStream metadata has errors or warnings" >&2
    exit 1
fi
# It answers on the terminal without opening a window (no display is given). Each answer is read
# whole before it is searched, and every step must hold (-e does not act inside this subshell).
(unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
    version=$(build/ci/package-root/usr/bin/vantrel --version) &&
    help=$(build/ci/package-root/usr/bin/vantrel --help) &&
    grep -qx "vantrel $(bash tools/project-version.sh)" <<<"$version" &&
    grep -q -- '--version' <<<"$help") || {
    echo "vantrel --version or --help did not answer on the terminal" >&2
    exit 1
}
if [ -n "${CI:-}" ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    # Another package tool may hold apt's lock (another build's installs): waited for, bounded.
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        -o DPkg::Lock::Timeout=600 --reinstall "./$package"
    program=$(command -v vantrel)
else
    program=build/ci/package-root/usr/bin/vantrel
fi
bash tools/check-installed.sh "$program" build/ci/installed-program.png
passed=$((passed + 1))

echo
echo "stages: $passed passed, 0 failed"
