# Sourced: lets Qt's build and its CMake files use Debian's emscripten, which lives outside an
# emsdk. Qt reads $EMSDK/.emscripten, which names $EMSDK/upstream/emscripten, and asks the emcc
# there for its version; that folder here holds links to Debian's emcc and CMake files.
# emcc's JavaScript needs Node's acorn, which Debian ships as node-acorn: NODE_PATH finds it
# also where the node on PATH is not Debian's.
# Sets EMSDK (in the cache folder the Qt builds use: VANTREL_CACHE, default ~/.cache/vantrel),
# EMSCRIPTEN (where Debian's emscripten lives: emscripten's CMake file looks there when the
# folder it is reached through holds no emscripten of its own, as the emsdk layout's does not),
# EMSCRIPTEN_TOOLCHAIN and NODE_PATH.
emscripten_share=/usr/share/emscripten
export EMSDK=${VANTREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel}/emsdk
mkdir -p "$EMSDK/upstream/emscripten"
ln -sfn "$(command -v emcc)" "$EMSDK/upstream/emscripten/emcc"
ln -sfn "$emscripten_share/cmake" "$EMSDK/upstream/emscripten/cmake"
printf "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'\n" >"$EMSDK/.emscripten"
export EMSCRIPTEN=$emscripten_share
export EMSCRIPTEN_TOOLCHAIN=$emscripten_share/cmake/Modules/Platform/Emscripten.cmake
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
