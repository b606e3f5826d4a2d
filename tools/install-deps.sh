#!/usr/bin/env bash
# Installs the Debian packages that a task needs, and only those that are missing, so that a
# second run takes a moment. No package is named by a release's version: where a tool comes in
# versions (clang and its runtimes), the release's default is taken, so the names hold on every
# release.
#
# Usage: tools/install-deps.sh [program|test|chroot|windows|uia|web|web-test|font]
#   program (the default)  building and running the program
#   test                   the above, and everything the test command uses
#   chroot                 making a fresh Debian chroot for the release checks
#   windows                cross-building the Windows program and testing it under Wine
#   uia                    the screen-reader test of the Windows program: UI Automation under a
#                          newer Wine (in the next release's chroot), on a virtual X screen
#   web                    building the browser program (in Debian 13: tools/build-web.sh)
#   web-test               testing it in Chromium, Firefox and WebKitGTK, on the host
#   font                   remaking the embedded font
set -euo pipefail

program_packages=(
    g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools libfast-float-dev
    # the toolkit's own texts in Chinese, embedded into the program when it is built
    qt6-translations-l10n
    # libxcb, through which the window reads what an X11 window manager says of its frame
    libxcb1-dev
    # libwayland-client, through which it asks a Wayland compositor whether it draws title bars
    libwayland-dev
    # the program: Qt's platform plugins (its font is compiled in)
    qt6-qpa-plugins
)
test_packages=(
    "${program_packages[@]}"
    # tests and benchmarks; the full Noto CJK face (the startup floor's) and another Chinese font
    # for the fallback check
    libbenchmark-dev locales-all fonts-noto-cjk fonts-wqy-zenhei
    # screenshots and the installed-program check: a virtual X display, capture and input
    xvfb xauth x11-utils imagemagick xdotool
    # the icons' and the drawing's PNGs recompressed (tools/render-icon.sh, tools/drawing)
    zopfli
    # native Wayland: the compositors to run the window under (weston, KDE's kwin; GNOME's mutter
    # below), and Qt's Wayland platform
    weston kwin-wayland qt6-wayland
    # the window managers of Debian's desktops, to open the program under, with a session bus;
    # GNOME's X11 server under Wayland
    openbox xfwm4 metacity kwin-x11 kwin-style-breeze mutter dbus-daemon xwayland
    # the message's focus as a screen reader meets it: the accessibility bus, a listener on it
    at-spi2-core python3-pyatspi
    # every core kept busy while the window opens under them (and by tools/soak.sh); ps, with
    # which a test's runner finds what is left in its session
    stress-ng procps
    # sanitizer and fuzzing builds, and the core built against LLVM's standard library
    clang libclang-rt-dev libc++-dev libc++abi-dev
    # the Debian package and its metadata
    dpkg-dev file desktop-file-utils appstream lintian
    # the check of what the README and docs quote
    python3
)
chroot_packages=(debootstrap)
web_packages=(
    cmake ninja-build
    # the host's Qt: its tools and Chinese translation build the browser's one from Debian's
    # qtbase source, which dpkg-dev fetches and patch changes; perl runs its header sync
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n dpkg-dev patch perl libfast-float-dev
    # lconvert keeps only the contexts of Qt's translation that the window shows
    qt6-l10n-tools
    # the compiler (emcc needs Node's acorn, its Node runs the lookup's tests), the precompressed
    # copies (zopfli makes the program's gzip copy) and the notices
    emscripten node-acorn brotli zopfli python3
)
# the page in Debian's Chromium through playwright-core and in Debian's Firefox ESR through
# puppeteer-core, against the desktop lookup's answers; Firefox headless or, where the build's Qt
# draws only through WebGL, in a window on a virtual X display (software WebGL); in WebKitGTK
# (Safari's engine) through its WebDriver, in a window on a virtual X display; and the page as a
# screen reader meets it: the accessibility bus, a listener on it, and Orca for a run by hand
web_test_packages=(g++ chromium firefox-esr xvfb x11-utils webkit2gtk-driver dbus-daemon at-spi2-core
    python3-pyatspi orca)
# the next release that the update tests serve is laid out with its compressed copies
web_test_packages+=(zopfli)
# npm, where the machine's Node came without it (Node from elsewhere brings its own)
command -v npm >/dev/null 2>&1 || web_test_packages+=(npm)
# remaking the embedded font from Noto Sans Mono CJK SC (tools/make-font-subset.py)
font_packages=(fonts-noto-cjk python3-fonttools qt6-l10n-tools qt6-translations-l10n)
windows_packages=(
    cmake ninja-build
    # the host's Qt: its tools (moc, uic, rcc) and Chinese translation build the Windows one;
    # dpkg-dev fetches and unpacks Debian's qtbase source, perl runs its header sync
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n dpkg-dev perl libfast-float-dev
    # the cross compiler and resource compiler, the installer and the portable zip
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis zip python3
    # the tests and the artefacts run under Wine on a virtual X screen, with a window manager;
    # the installer is also seen in a Chinese locale, with a Chinese font as Windows has
    wine wine64 xvfb xauth x11-utils xdotool imagemagick openbox locales-all fonts-noto-cjk
)
# The UI Automation client, cross-built there (the client API's COM interfaces came into
# mingw-w64's headers after Debian 12's), runs under Wine with a window manager and a Chinese font.
uia_packages=(g++-mingw-w64-x86-64-posix wine xvfb xauth x11-utils openbox fonts-noto-cjk)

case "${1:-program}" in
program) packages=("${program_packages[@]}") ;;
test) packages=("${test_packages[@]}") ;;
chroot) packages=("${chroot_packages[@]}") ;;
windows) packages=("${windows_packages[@]}") ;;
uia) packages=("${uia_packages[@]}") ;;
web) packages=("${web_packages[@]}") ;;
web-test) packages=("${web_test_packages[@]}") ;;
font) packages=("${font_packages[@]}") ;;
*)
    echo "usage: $0 [program|test|chroot|windows|uia|web|web-test|font]" >&2
    exit 2
    ;;
esac

if ! command -v apt-get >/dev/null 2>&1; then
    echo "This script installs with apt-get, which this system does not have." >&2
    echo "Install these packages (or your system's equivalents) and run it again:" >&2
    echo "  ${packages[*]}" >&2
    exit 1
fi

missing=()
for package in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

# Another package tool may hold apt's locks (a freshly booted desktop's automatic updates do, for
# minutes): wait for it, within a bound, instead of failing. apt-get install waits by itself when
# told to, and says so; apt-get update does not, so it is tried again while the lock is the cause.
lock_wait_seconds=600
waited=0
while ! output=$("${as_root[@]}" env LC_ALL=C apt-get update -qq 2>&1); do
    if ! grep -q 'Could not get lock' <<<"$output" || [ "$waited" -ge "$lock_wait_seconds" ]; then
        echo "$output" >&2
        exit 1
    fi
    if [ "$waited" -eq 0 ]; then
        echo "Another package tool is running; waiting for it to finish (at most $((lock_wait_seconds / 60)) minutes)..."
    fi
    sleep 5
    waited=$((waited + 5))
done
[ -z "$output" ] || echo "$output"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout="$lock_wait_seconds" "${missing[@]}"
