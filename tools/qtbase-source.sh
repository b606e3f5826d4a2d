#!/usr/bin/env bash
# Fetches and unpacks Debian's own source of the host's Qt base module (the version of
# qt6-base-dev), for the static Qt builds of other platforms, whose tools must match the host's.
# A deb-src entry is added beside the machine's own entries when it has none. Cached; prints the
# source folder on its last line.
#
# Usage: tools/qtbase-source.sh CACHE
set -euo pipefail
cache=${1:?usage: tools/qtbase-source.sh CACHE}

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
source_root=$cache/qt-source-$version
if [ -d "$source_root/src" ]; then
    echo "$source_root/src"
    exit 0
fi

if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "adding deb-src entries beside the machine's package sources" >&2
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${as_root[@]}" tee /etc/apt/sources.list.d/vantrel-deb-src.sources >/dev/null
    else
        # One-line entries, in whichever of these files exist (a debootstrapped machine has
        # only /etc/apt/sources.list).
        one_line_lists=()
        for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$list" ] && one_line_lists+=("$list")
        done
        entries=$(grep -hE '^deb ' "${one_line_lists[@]}" /dev/null || true)
        if [ -z "$entries" ]; then
            echo "no package source found to add a deb-src entry beside; add one for" >&2
            echo "qt6-base to /etc/apt/sources.list and run this again" >&2
            exit 1
        fi
        sed 's/^deb /deb-src /' <<<"$entries" |
            "${as_root[@]}" tee /etc/apt/sources.list.d/vantrel-deb-src.list >/dev/null
    fi
    "${as_root[@]}" apt-get update -qq
fi
rm -rf "$source_root"
mkdir -p "$source_root/download"
(cd "$source_root/download" && apt-get source -qq "qt6-base=$version" >/dev/null)
mv "$source_root"/download/qt6-base-*/ "$source_root/src"
rm -rf "$source_root/download"
echo "$source_root/src"
