#!/usr/bin/env bash
# Renders the program's icon from its one source, tools/drawing/draw_icon.cpp: the hicolor PNGs
# (resources/icons/vantrel-16.png ... vantrel-256.png) and the Windows icon
# (resources/icons/vantrel.ico). Commit the source and the renditions together.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh program
cmake --preset drawing >/dev/null
cmake --build --preset drawing --target icon
ls -l resources/icons
