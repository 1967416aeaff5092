#!/usr/bin/env bash
# Installs a Kelwise Debian package into a clean Debian 12 and runs it there:
#
#   bash scripts/check_package.sh build/package/kelwise_VERSION_ARCH.deb [BASE]
#
# BASE is a minimal Debian 12 tree, made with debootstrap from the package mirror when it is not
# there yet (default build/debian12-base; about 300 MB, several minutes to make, kept for the
# next run). Each run installs into a fresh copy of it with apt-get, so the package must bring
# every dependency itself; then `kelwise --version` and `kelwise --list-chords` run from the
# installed files. Needs root.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deb=$(realpath "${1:?usage: check_package.sh DEB [BASE]}")
base=${2:-$root/build/debian12-base}
mirror=${KELWISE_DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ "$(id -u)" -ne 0 ]; then
  echo "check_package: needs root (debootstrap and chroot)" >&2
  exit 2
fi
if [ ! -x "$base/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
  debootstrap --variant=minbase bookworm "$base" "$mirror"
fi

work=$(mktemp -d "$root/build/debian12-check.XXXXXX")
cleanup() {
  umount "$work/proc" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$base/." "$work/"
cp /etc/resolv.conf "$work/etc/resolv.conf"
mount -t proc proc "$work/proc"
cp "$deb" "$work/tmp/"

in_chroot() {
  chroot "$work" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive "$@"
}
in_chroot apt-get update -qq
in_chroot apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")"
echo "--- installed: $(in_chroot dpkg-query -W -f='${Package} ${Version} ${Installed-Size} KiB' kelwise)"
echo "--- kelwise --version"
in_chroot kelwise --version
in_chroot kelwise --list-chords >"$work/tmp/chords"
echo "--- kelwise --list-chords: $(wc -l <"$work/tmp/chords") chords, the first ones:"
head -3 "$work/tmp/chords"
echo "--- man page, menu entry, icon"
in_chroot sh -c 'ls /usr/share/man/man1/kelwise.1.gz /usr/share/applications/*.desktop \
  /usr/share/icons/hicolor/256x256/apps/kelwise.png'
echo "check_package: the package installs and runs on a clean Debian 12"
