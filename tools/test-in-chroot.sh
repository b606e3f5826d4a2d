#!/usr/bin/env bash
# Runs the README's two commands in a fresh minimal chroot of a Debian release, as on a new
# machine of that release: first the program's command (only what building and running need is
# installed, and the window must start), then the test command. So a release's breakage shows
# before a user meets it. Needs root: debootstrap, mount and chroot.
#
# Usage: tools/test-in-chroot.sh RELEASE     (bookworm, trixie, ...)
# The chroot is made under /var/tmp and removed afterwards; the work tree is copied in as it is,
# uncommitted changes included. The chroot comes from the Debian archive the host's apt uses, and
# through the host's apt proxy, if it has one (tools/debian-archive.sh; VANTREL_DEBIAN_MIRROR
# chooses another); apt inside it uses the same.
set -euo pipefail

release=${1:?usage: tools/test-in-chroot.sh RELEASE}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"
if [ "$(id -u)" -ne 0 ]; then
    echo "making and entering a chroot needs root" >&2
    exit 1
fi
bash tools/install-deps.sh chroot

read -r archive components < <(bash tools/debian-archive.sh) || exit 1
# The host's apt proxy, for debootstrap's downloads and for apt inside the chroot.
proxy=$(apt-config dump --format '%f=%v%n' Acquire::http::Proxy 2>/dev/null |
    sed -n 's/^Acquire::http::Proxy=//p')

root=$(mktemp -d "/var/tmp/vantrel-$release.XXXXXX")
cleanup() {
    for mount_point in dev proc sys; do
        if mountpoint -q "$root/$mount_point"; then
            umount -R "$root/$mount_point" || umount -R -l "$root/$mount_point" || true
        fi
    done
    # Never remove a tree that still has something mounted in it.
    if grep -q " $root/" /proc/mounts; then
        echo "left $root in place: something is still mounted in it" >&2
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT

echo "==== a fresh $release chroot in $root, from $archive ($components)${proxy:+ through $proxy}"
http_proxy=${proxy:-${http_proxy:-}} debootstrap --variant=minbase \
    --components="${components// /,}" "$release" "$root" "$archive" \
    >"$root.debootstrap.log" 2>&1 || {
    tail -n 30 "$root.debootstrap.log"
    exit 1
}
rm -f "$root.debootstrap.log"
# The chroot is thrown away after the run: dpkg need not wait for the disk after each file it
# unpacks.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
echo "deb $archive $release $components" >"$root/etc/apt/sources.list"
if [ -n "$proxy" ]; then
    echo "Acquire::http::Proxy \"$proxy\";" >"$root/etc/apt/apt.conf.d/01proxy"
fi
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"

mkdir -p "$root/work/vantrel"
git ls-files -z --cached --others --exclude-standard |
    tar --null -cf - -T - | tar -xf - -C "$root/work/vantrel"

run_in_chroot() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" /bin/bash -c "cd /work/vantrel || exit 1
$1"
}

echo "==== $release: the program's command, with only what building and running need"
run_in_chroot '
    # exec all the way down: start.sh ends by becoming the program, so $pid is the program
    # once built (the script is not part of an && list, which would be forked as a whole).
    # Wait for that, then let the window run a moment.
    (export QT_QPA_PLATFORM=offscreen; exec bash tools/start.sh </dev/null) &
    pid=$!
    while kill -0 "$pid" 2>/dev/null && [ "$(cat /proc/$pid/comm 2>/dev/null)" != vantrel ]; do
        sleep 1
    done
    sleep 3
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || true
        echo "the program did not build or did not keep running" >&2
        exit 1
    fi
    kill "$pid"
    echo "the program built and ran"
'

echo "==== $release: the test command"
run_in_chroot 'bash tools/test.sh'
