#!/usr/bin/env bash
# Renders the program's icon from its one source, tools/drawing/draw_icon.cpp: the hicolor PNGs
# (resources/icons/vantrel-16.png ... vantrel-256.png), the Windows icon
# (resources/icons/vantrel.ico), and the sizes the program's windows carry as uncompressed 32-bit
# bitmaps with alpha (vantrel-16.bmp ... vantrel-64.bmp, read in place at start). Commit the
# source and the renditions together.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh test # the program's, and ImageMagick
cmake --preset drawing >/dev/null
cmake --build --preset drawing --target icon
# The hicolor PNGs with the same pixels, compressed as small as PNG goes (the page's icons are
# part of its first visit).
for size in 16 24 32 48 64 128 256; do
    zopflipng -y -m "resources/icons/vantrel-$size.png" "resources/icons/vantrel-$size.png" >/dev/null
done
for size in 16 24 32 48 64; do
    convert "resources/icons/vantrel-$size.png" -define bmp:format=bmp4 \
        "BMP:resources/icons/vantrel-$size.bmp"
done
ls -l resources/icons
