#!/usr/bin/env bash
# Builds Qt's base module static for 64-bit Windows with mingw-w64, from Debian's own source
# package of the host's Qt version, with only what the program uses. The result is cached
# outside the checkout, keyed by Qt version and options, so that a second run takes a moment.
# Prints the prefix of the built Qt on its last line.
#
# Usage: windows/build-qt.sh      (run by tools/build-windows.sh, which installs what it needs)
# VANTREL_CACHE chooses the cache folder (default: ~/.cache/vantrel).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake

# The host's Qt: its tools (moc, rcc, uic) build the Windows one, so the versions must match.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*} # 6.4.2+dfsg-10 -> 6.4.2
upstream=${upstream%%-*}

# shellcheck source=tools/qt-features.sh
source "$source_dir/tools/qt-features.sh"
qt_options=(
    -xplatform win32-g++ -qt-host-path /usr
    -static -static-runtime -release
    -nomake examples -nomake tests
    # small: optimised for size, each function in a section of its own so that the program's
    # link drops what it never calls
    -optimize-size -gc-binaries
    # everything bundled: nothing to find on the build machine, nothing to deploy beside the exe
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion -no-libjpeg
    -no-dbus -no-opengl
    # what the Windows program never uses beyond that: MIME types, the Fusion style
    -no-feature-mimetype -no-feature-style-fusion
    "${program_qt_features[@]}"
)
case $upstream in
6.4.*)
    # Qt 6.4's DirectWrite 3 font engine does not link with mingw-w64's headers (later versions
    # test for it), and its Direct2D platform is not needed. Later versions' font database does
    # not build without Direct2D, and their Windows 11 style uses the graphics view's shadows,
    # the style sheet and names these controls, so all of them stay on there.
    qt_options+=(-no-feature-direct2d -no-feature-directwrite3 -no-feature-graphicsview
        -no-feature-style-stylesheet -no-feature-mdiarea -no-feature-dockwidget
        -no-feature-commandlinkbutton)
    ;;
esac
key=$(printf '%s\n' "$version" "${qt_options[@]}" "$(cat "$toolchain")" | sha256sum | cut -c1-12)
cache=${VANTREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel}
prefix=$cache/qt-$upstream-windows-static-$key

# One build of a prefix at a time: a second run (another checkout's) waits for the first, then
# finds its prefix complete.
mkdir -p "$cache"
exec 8>"$prefix.lock"
if ! flock -n 8; then
    echo "waiting for another build of $prefix" >&2
    flock 8
fi
if [ -f "$prefix/.complete" ]; then
    echo "static Qt $version for Windows: cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

# Debian's source of the same version.
qt_source=$(bash "$source_dir/tools/qtbase-source.sh" "$cache" | tail -n 1)

# shellcheck source=tools/build-qt-prefix.sh
source "$source_dir/tools/build-qt-prefix.sh"
build_qt_prefix "$qt_source" "$cache/qt-build-$upstream-$key" "$prefix" \
    "static Qt $version for Windows" 25 "${qt_options[@]}" \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain"
