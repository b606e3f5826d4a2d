#!/usr/bin/env bash
# Builds the Windows program on a Debian machine: installs what it needs, builds Qt static for
# 64-bit Windows from Debian's source of the host's Qt version (cached, see windows/build-qt.sh),
# then the program, Release, static and stripped, and leaves in dist/windows/:
#   vantrel.exe
#   vantrel-VERSION-windows-x64.zip        the portable program, with its licences and read-me
#   vantrel-VERSION-windows-x64-setup.exe  the installer (per user, no administrator rights)
#
# Usage: tools/build-windows.sh [test|qt]
#   test  also runs the test suites under Wine (CTest, on a virtual X screen), then checks the
#         installer and the portable zip end to end in a fresh Wine prefix
#         (windows/test-under-wine.sh), and the window as a screen reader meets it, through UI
#         Automation under Debian 13's Wine (windows/test-uia-under-wine.sh)
#   qt    only builds the static Qt (or finds it cached), and stops: CI starts that early
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

case "${1:-}" in
"" | test | qt) ;;
*)
    echo "usage: $0 [test|qt]" >&2
    exit 2
    ;;
esac

bash tools/install-deps.sh windows
qt=$(bash windows/build-qt.sh | tail -n 1)
[ "${1:-}" != qt ] || exit 0

bash tools/stage-fast-float.sh "$qt"

export VANTREL_WINDOWS_QT=$qt
# The preset links Qt's plugins (platform, style) into every exe, which Debian's Qt, whose
# source this Qt is, leaves to the project from Qt 6.8 on (QT_SKIP_AUTO_PLUGIN_INCLUSION).
bash tools/configure-with-qt.sh windows build/windows "$qt"
cmake --build --preset windows

version=$(bash tools/project-version.sh)
dist=$source_dir/dist/windows
stage=$dist/stage
rm -rf "$dist"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/vantrel.exe" build/windows/ui/vantrel.exe
cp "$stage/vantrel.exe" "$dist/vantrel.exe"

# Texts for Windows' Notepad: UTF-8 with a byte-order mark, CRLF line ends.
windows_text() { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$1"; }
windows_text LICENSE >"$stage/LICENSE.txt"
windows_text windows/说明.txt >"$stage/说明.txt"
python3 tools/third-party-notices.py windows "$qt/qtbase-source" "$version" "$stage/THIRD-PARTY.txt"

# The portable zip: one folder, as unpacked anywhere.
portable=vantrel-$version-windows-x64
mkdir -p "$dist/$portable"
cp "$stage"/{vantrel.exe,LICENSE.txt,THIRD-PARTY.txt,说明.txt} "$dist/$portable/"
(cd "$dist" && zip -q -r -X "$portable.zip" "$portable")
rm -rf "${dist:?}/$portable"

# The installer, with the picture beside its finish page: the icon on the page's white, at 96,
# 144 and 192 dpi (164×314, the page's size at 96 dpi, and 1.5 and 2 times that), each icon from
# the rendition of its size, or the nearest larger one.
wizard_bitmap() { # DPI ICON_SIZE
    local scale=$(($1 * 100 / 96))
    convert -size "$((164 * scale / 100))x$((314 * scale / 100))" xc:white \
        \( "resources/icons/vantrel-$(( $2 > 128 ? 256 : 128 )).png" -resize "$2x$2" \) \
        -gravity north -geometry "+0+$((56 * scale / 100))" -composite -alpha off -type TrueColor \
        "BMP3:$stage/wizard-$1dpi.bmp"
}
wizard_bitmap 96 128
wizard_bitmap 144 192
wizard_bitmap 192 256
cp resources/icons/vantrel.ico "$stage/"
size_kb=$(du -k --apparent-size -c "$stage"/{vantrel.exe,LICENSE.txt,THIRD-PARTY.txt,说明.txt} |
    tail -n 1 | cut -f 1)
nsis() { makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DSIZE_KB="$size_kb" "$@"; }
# Two passes: the first makes the uninstaller, which then gets its own description (makensis
# gives it the installer's), the second puts it down as a file.
nsis -DEXPORT_UNINSTALLER="$stage/uninstall.exe" windows/installer.nsi
python3 windows/uninstaller-version.py "$stage/uninstall.exe"
nsis -DUNINSTALLER="$stage/uninstall.exe" -DOUTFILE="$dist/$portable-setup.exe" windows/installer.nsi
rm -rf "$stage"
ls -l "$dist"

if [ "${1:-}" = test ]; then
    bash windows/test-under-wine.sh
    bash windows/test-uia-under-wine.sh
fi
