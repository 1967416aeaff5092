#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the installed tree: every file is there,
# the program runs, the menu entry and the AppStream metadata validate, the newest release in
# the metadata is the program's version, and the manual page formats without warnings and
# names every option that `kelwise --help` lists.
#
#   check_install.sh BUILD_DIR APP_ID VERSION
set -euo pipefail

build=${1:?usage: check_install.sh BUILD_DIR APP_ID VERSION}
app_id=${2:?}
version=${3:?}

fail() {
  echo "check_install: $*" >&2
  exit 1
}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

share=$prefix/share
icons=$share/icons/hicolor
expected=(
  bin/kelwise
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  share/man/man1/kelwise.1.gz
  share/doc/kelwise/copyright
  share/doc/kelwise/changelog.gz
  share/icons/hicolor/scalable/apps/kelwise.svg
)
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/kelwise.png")
done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done

# Each PNG icon has its folder's size (width and height are the big-endian words at 16 and 20).
for size in "${sizes[@]}"; do
  read -r width height < <(od -An -tu1 -j16 -N8 "$icons/${size}x${size}/apps/kelwise.png" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
    fail "the ${size}x${size} icon is ${width}x${height}"
done

program=$prefix/bin/kelwise
shown=$("$program" --version) || fail "the installed kelwise --version fails"
[ "$shown" = "Kelwise $version" ] || fail "kelwise --version prints '$shown'"

desktop-file-validate "$share/applications/$app_id.desktop" || fail "the desktop file is invalid"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "the metainfo file is invalid: $(appstreamcli validate --no-net \
    "$share/metainfo/$app_id.metainfo.xml" 2>&1)"
newest=$(grep -o -m1 '<release version="[^"]*"' "$share/metainfo/$app_id.metainfo.xml" |
  cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the newest release in the metainfo is '$newest', not $version"

manual=$(mktemp)
warnings=$(mktemp)
trap 'rm -rf "$prefix" "$manual" "$warnings"' EXIT
zcat "$share/man/man1/kelwise.1.gz" |
  LC_ALL=C.UTF-8 groff -t -man -Tutf8 -ww -rLL=78n -P-cbou 2>"$warnings" >"$manual"
[ ! -s "$warnings" ] || fail "the manual page has warnings: $(cat "$warnings")"
grep -q "Kelwise $version" "$manual" || fail "the manual page does not name version $version"
for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" "$manual" || fail "the manual page does not describe $option"
done
echo "check_install: the installed tree is complete"
