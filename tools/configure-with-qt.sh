#!/usr/bin/env bash
# Configures a preset that builds against a Qt of the project's own making (the Windows and the
# browser builds), afresh when its build folder was configured with another Qt. CMake keeps what a
# folder's first configure found, the Qt package (Qt6_DIR) and the toolchain file, so a new Qt
# (another version, other options, another cache) would otherwise be built on as the old one, or
# fail where the old one is gone. The folder notes the Qt it was configured with.
# Usage: tools/configure-with-qt.sh PRESET BUILD_FOLDER QT_PREFIX
set -euo pipefail
preset=$1 folder=$2 qt=$3
made_with=$folder/vantrel-qt-prefix
fresh=()
if [ -f "$folder/CMakeCache.txt" ] && [ "$(cat "$made_with" 2>/dev/null)" != "$qt" ]; then
    fresh=(--fresh)
fi
cmake --preset "$preset" ${fresh[@]+"${fresh[@]}"}
echo "$qt" >"$made_with"
