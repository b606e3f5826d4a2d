#!/usr/bin/env bash
# Builds Qt's base module for WebAssembly with Debian's emscripten, from Debian's own source
# package of the machine's Qt version (Debian 13's Qt 6.8: tools/build-web.sh runs this in a
# Debian 13 chroot elsewhere), with only what the program uses. Cached outside the checkout,
# keyed by Qt version, emscripten version, options and patches. Prints on its last line the
# prefix of the built Qt; web/emsdk-env.sh must be sourced first (web/build-in-trixie.sh does).
#
# Usage: web/build-qt.sh      (run by web/build-in-trixie.sh, which installs what it needs)
# VANTREL_CACHE chooses the cache folder (default: ~/.cache/vantrel).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*} # 6.4.2+dfsg-10 -> 6.4.2
upstream=${upstream%%-*}
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)

# shellcheck source=tools/qt-features.sh
source "$source_dir/tools/qt-features.sh"
qt_options=(
    -platform wasm-emscripten -qt-host-path /usr
    -static -release -nomake examples -nomake tests
    -optimize-size
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion -no-libjpeg
    -no-dbus
    # The browser platform's drag and drop names MIME types; their database is not needed.
    -no-feature-mimetype-database
    # The program sets no style sheet.
    -no-feature-style-stylesheet
    # The program's combo boxes take exactly what is typed: without completers, which an
    # editable combo box would otherwise make as it is built, only for the program to remove.
    -no-feature-completer
    # Nor graphics scenes, rich text editors, settings files, nor the Hijri and Jalali
    # calendars, which the widgets reach only when a program uses them.
    -no-feature-graphicsview -no-feature-textedit -no-feature-settings
    -no-feature-hijricalendar -no-feature-islamiccivilcalendar -no-feature-jalalicalendar
)
# Qt 6.8's MIME types for the browser's clipboard and drag and drop read their XML streams.
for feature in "${program_qt_features[@]}"; do
    [ "$feature" = -no-feature-xmlstream ] || qt_options+=("$feature")
done
# The program's changes to Qt for WebAssembly of this version (web/qt-patches/6.8/ for 6.8.x).
patches=("$source_dir"/web/qt-patches/"${upstream%.*}"/*.patch)
[ -e "${patches[0]}" ] || patches=()
key=$(printf '%s\n' "$version" "$emscripten_version" "${qt_options[@]}" |
    cat - ${patches[@]+"${patches[@]}"} | sha256sum | cut -c1-12)
cache=${VANTREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel}
prefix=$cache/qt-$upstream-wasm-$key

# One build of a prefix at a time: a second run (another checkout's) waits for the first, then
# finds its prefix complete.
mkdir -p "$cache"
exec 8>"$prefix.lock"
if ! flock -n 8; then
    echo "waiting for another build of $prefix" >&2
    flock 8
fi
if [ -f "$prefix/.complete" ]; then
    echo "Qt $version for WebAssembly: cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

debian_source=$(bash "$source_dir/tools/qtbase-source.sh" "$cache" | tail -n 1)
# Patched in a copy of hard links: patch writes each file it changes anew, so Debian's source,
# shared with the Windows build, stays as it is.
qt_source=$cache/qt-source-wasm-$key
rm -rf "$qt_source"
cp -al "$debian_source" "$qt_source"
for patch_file in ${patches[@]+"${patches[@]}"}; do
    patch -s -p1 -d "$qt_source" <"$patch_file"
done
# shellcheck source=tools/build-qt-prefix.sh
source "$source_dir/tools/build-qt-prefix.sh"
build_qt_prefix "$qt_source" "$cache/qt-build-$upstream-wasm-$key" "$prefix" \
    "Qt $version for WebAssembly" 20 "${qt_options[@]}" \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$EMSCRIPTEN_TOOLCHAIN" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$EMSCRIPTEN_TOOLCHAIN"
