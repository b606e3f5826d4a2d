#!/usr/bin/env bash
# Installs the Debian packages that a task needs, and only those that are missing, so that a
# second run takes a moment. No package is named by a release's version: where a tool comes in
# versions (clang and its runtimes), the release's default is taken, so the names hold on every
# release.
#
# Usage: tools/install-deps.sh [program|test|chroot]
#   program (the default)  building and running the program
#   test                   the above, and everything the test command uses
#   chroot                 making a fresh Debian chroot for the release checks
set -euo pipefail

program_packages=(
    g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools libfast-float-dev
    # the toolkit's own texts in Chinese, embedded into the program when it is built
    qt6-translations-l10n
    # the program: Qt's platform plugins and a font with the window's Chinese text
    qt6-qpa-plugins fonts-noto-cjk
)
test_packages=(
    "${program_packages[@]}"
    # tests and benchmarks; another Chinese font for the window's fallback check
    libbenchmark-dev locales-all fonts-wqy-zenhei
    # screenshots and the installed-program check: a virtual X display, capture and input
    xvfb xauth x11-utils imagemagick xdotool
    # sanitizer and fuzzing builds, and the core built against LLVM's standard library
    clang libclang-rt-dev libc++-dev libc++abi-dev
    # the Debian package and its metadata
    dpkg-dev file desktop-file-utils appstream
)
chroot_packages=(debootstrap)

case "${1:-program}" in
program) packages=("${program_packages[@]}") ;;
test) packages=("${test_packages[@]}") ;;
chroot) packages=("${chroot_packages[@]}") ;;
*)
    echo "usage: $0 [program|test|chroot]" >&2
    exit 2
    ;;
esac

if ! command -v apt-get >/dev/null 2>&1; then
    echo "This script installs with apt-get, which this system does not have." >&2
    echo "Install these packages (or your system's equivalents) and run it again:" >&2
    echo "  ${packages[*]}" >&2
    exit 1
fi

missing=()
for package in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
