#!/usr/bin/env bash
# Runs a command inside a kept minimal chroot of another Debian release, with the checkout
# mounted at /work/vantrel, for builds that need that release's own packages (the browser
# build's Qt, a newer Wine). Where the host is that release, the command runs on the host, in
# the checkout. Unlike tools/test-in-chroot.sh, whose chroot is new every time (a new machine),
# this one is made once and cached, with what the commands installed in it, so that a second run
# takes a moment. Needs root (through sudo when not run as root): debootstrap, mount, chroot.
#
# Usage: tools/debian-chroot.sh RELEASE COMMAND     (COMMAND: one string, run by bash -c)
# The chroot lives in the cache folder (VANTREL_CACHE, default ~/.cache/vantrel) as
# chroot-RELEASE; runs wait for each other. It comes from the Debian archive the host's apt uses
# and through the host's apt proxy (tools/debian-archive.sh; VANTREL_DEBIAN_MIRROR chooses
# another). CI and VANTREL_* variables (but the host's cache folder) are passed in; so is any
# variable named in VANTREL_CHROOT_PASS (space-separated names).
set -euo pipefail

release=${1:?usage: tools/debian-chroot.sh RELEASE COMMAND}
command=${2:?usage: tools/debian-chroot.sh RELEASE COMMAND}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# shellcheck disable=SC1091
host_release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ "$host_release" = "$release" ]; then
    cd "$source_dir"
    exec bash -c "$command"
fi

if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=CI,VANTREL_CACHE,VANTREL_DEBIAN_MIRROR,VANTREL_CHROOT_PASS \
        bash "$0" "$@"
fi

cache=${VANTREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel}
root=$cache/chroot-$release
mkdir -p "$cache"
exec 9>"$root.lock"
if ! flock -n 9; then
    echo "waiting for another run in the $release chroot" >&2
    flock 9
fi

mounted=()
unmount_all() {
    local index
    for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
        umount -R "${mounted[index]}" 2>/dev/null || umount -R -l "${mounted[index]}" || true
    done
}
trap unmount_all EXIT

if [ ! -f "$root/.complete" ]; then
    bash "$source_dir/tools/install-deps.sh" chroot
    read -r archive components < <(bash "$source_dir/tools/debian-archive.sh") || exit 1
    proxy=$(apt-config dump --format '%f=%v%n' Acquire::http::Proxy 2>/dev/null |
        sed -n 's/^Acquire::http::Proxy=//p')
    rm -rf --one-file-system "$root"
    echo "making a $release chroot in $root, from $archive (kept for later runs)" >&2
    http_proxy=${proxy:-${http_proxy:-}} debootstrap --variant=minbase \
        --components="${components// /,}" "$release" "$root" "$archive" \
        >"$root.debootstrap.log" 2>&1 || {
        tail -n 30 "$root.debootstrap.log" >&2
        exit 1
    }
    rm -f "$root.debootstrap.log"
    echo "deb $archive $release $components" >"$root/etc/apt/sources.list"
    if [ -n "$proxy" ]; then
        echo "Acquire::http::Proxy \"$proxy\";" >"$root/etc/apt/apt.conf.d/01proxy"
    fi
    touch "$root/.complete"
fi

mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
mount --rbind /dev "$root/dev" && mounted+=("$root/dev")
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/work/vantrel"
mount --bind "$source_dir" "$root/work/vantrel" && mounted+=("$root/work/vantrel")

passed=(CI="${CI:-}")
for name in $(compgen -v VANTREL_ | grep -vx VANTREL_CACHE) ${VANTREL_CHROOT_PASS:-}; do
    passed+=("$name=${!name}")
done
status=0
chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb "${passed[@]}" \
    /bin/bash -c "cd /work/vantrel || exit 1
$command" || status=$?
exit "$status"
