#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the program need, and only
# those that are missing, so that a second run takes a moment.
set -euo pipefail

packages=(
    # build
    g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools
    # the program: Qt's platform plugins and a font with the window's Chinese text
    qt6-qpa-plugins fonts-noto-cjk
    # tests and benchmarks
    libbenchmark-dev locales-all
    # screenshots and the installed-program check: a virtual X display, capture and input
    xvfb xauth x11-utils imagemagick xdotool
    # sanitizer and fuzzing builds
    clang libclang-rt-14-dev
    # the Debian package
    dpkg-dev file desktop-file-utils
)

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
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
