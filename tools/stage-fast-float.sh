#!/usr/bin/env bash
# fast_float is header-only and the same for every target: stages the host's copy beside a Qt
# built for another platform, so that the cross build finds it there and never looks into the
# host's /usr/include.
#
# Usage: tools/stage-fast-float.sh QT_PREFIX
set -euo pipefail
qt=${1:?usage: tools/stage-fast-float.sh QT_PREFIX}
# One checkout at a time: two staging into the same cached prefix at once made cp fail.
exec 7>"$qt.fast-float.lock"
flock 7
if [ ! -f "$qt/lib/cmake/FastFloat/FastFloatConfig.cmake" ]; then
    mkdir -p "$qt/include" "$qt/lib/cmake"
    cp -r /usr/include/fast_float "$qt/include/"
    files=$(dpkg -L libfast-float-dev)
    cp -r "$(dirname "$(grep -m1 'FastFloatConfig.cmake$' <<<"$files")")" "$qt/lib/cmake/"
fi
