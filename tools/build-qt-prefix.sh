# Sourced by the static Qt builds for other platforms (windows/build-qt.sh, web/build-qt.sh):
# configures Qt's base module from a source folder in a fresh build folder, builds and installs
# it into a prefix, and marks the prefix complete, so that a cached one is known whole.
#
# build_qt_prefix SOURCE BUILD PREFIX WHAT CPU_MINUTES CONFIGURE_OPTION... -- CMAKE_ARGUMENT...
#   WHAT names the build in the progress lines ("static Qt 6.4.2 for Windows").
# Prints the prefix on its last line; the build folder is removed once installed.
build_qt_prefix() {
    local source=$1 build=$2 prefix=$3 what=$4 minutes=$5
    shift 5
    rm -rf "$build" "$prefix"
    mkdir -p "$build"
    echo "configuring $what in $build" >&2
    # The host Qt's CMake folder, among its package's files (read whole, then searched).
    local host_files
    host_files=$(dpkg -L qt6-base-dev)
    (cd "$build" && "$source/configure" -prefix "$prefix" "$@" \
        -DQT_HOST_PATH_CMAKE_DIR="$(dirname "$(grep -m1 '/cmake/Qt6$' <<<"$host_files")")" \
        >configure.log 2>&1) || {
        tail -n 40 "$build/configure.log" >&2
        exit 1
    }
    echo "building $what (about $minutes CPU-minutes)" >&2
    cmake --build "$build" --parallel >"$build/build.log" 2>&1 || {
        grep -m 40 -E 'error|Error' "$build/build.log" >&2
        exit 1
    }
    cmake --install "$build" >"$build/install.log" 2>&1
    rm -rf "$build"
    # The licence notices of what Qt bundles are read from its source.
    ln -s "$source" "$prefix/qtbase-source"
    touch "$prefix/.complete"
    echo "$prefix"
}
