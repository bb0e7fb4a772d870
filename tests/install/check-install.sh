#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the tree: every file in its place, the
# desktop entry, metainfo and MIME type valid, and both installed programs starting from there.
# With --deb, also builds the .deb with CPack and checks that it unpacks (dpkg -x) to the same tree.
# Usage: check-install.sh <build dir> [--deb]
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/usr

DESTDIR="$root/dest" cmake --install "$build" --prefix "$prefix" >/dev/null
dest="$root/dest$prefix"
id=org.korvan.Korvan

expected=(
  bin/korvan bin/korvan-cli
  share/korvan/Korvan/Sample/Комната.kvn share/korvan/Korvan/Sample/Кровля.kvn share/korvan/Korvan/Sample/Фигуры.kvn
  share/korvan/Korvan/DOC/ShemaHelp.html share/korvan/Korvan/DOC/README.md
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml
  share/icons/hicolor/scalable/apps/$id.svg
)
for size in 16 22 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
status=0
for f in "${expected[@]}"; do
  [ -s "$dest/$f" ] || { echo "missing from the install tree: $f"; status=1; }
done
for size in 16 48 256; do
  # A PNG of the size its folder says.
  dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' \
         "$dest/share/icons/hicolor/${size}x${size}/apps/$id.png")
  [ "$dims" = "$size $size" ] || { echo "icon ${size}x${size} is $dims"; status=1; }
done
[ -x "$dest/bin/korvan" ] && [ -x "$dest/bin/korvan-cli" ] || { echo "programs not executable"; status=1; }

desktop-file-validate "$dest/share/applications/$id.desktop" || status=1
appstreamcli validate --no-net "$dest/share/metainfo/$id.metainfo.xml" >/dev/null || {
  appstreamcli validate --no-net "$dest/share/metainfo/$id.metainfo.xml"; status=1; }
xmllint --noout "$dest/share/mime/packages/$id.xml" "$dest/share/icons/hicolor/scalable/apps/$id.svg" || status=1
grep -q '<glob pattern="\*.kvn"/>' "$dest/share/mime/packages/$id.xml" || { echo "no .kvn glob"; status=1; }
grep -q '^MimeType=application/x-korvan-scheme;' "$dest/share/applications/$id.desktop" || { echo "entry opens no .kvn"; status=1; }

# The installed command-line tool reads an installed sample.
report=$("$dest/bin/korvan-cli" report "$dest/share/korvan/Korvan/Sample/Комната.kvn") || { echo "korvan-cli failed"; status=1; }
grep -q "Стены_брутто" <<<"$report" || { echo "korvan-cli report lacks the sample's formulas"; status=1; }

# The installed editor starts on a display-less platform, makes the user's folder from the shared
# tree and keeps running until it is stopped. The time allowed is generous: on a busy two-core
# machine (tests running beside it) the start alone took seconds.
home="$root/home"
mkdir -p "$home"
set +e
HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen \
  timeout 20 "$dest/bin/korvan" >"$root/korvan.log" 2>&1
rc=$?
set -e
[ "$rc" = 124 ] || { echo "the installed korvan ended with $rc before it was stopped"; cat "$root/korvan.log"; status=1; }
copied=$(find "$home/data" -name 'Комната.kvn' | head -1)
[ -n "$copied" ] || { echo "the installed korvan did not copy the samples into the user's folder"; status=1; }
[ ! -e "$dest/bin/Korvan" ] || { echo "the installed korvan wrote beside itself"; status=1; }

if [ "${2:-}" = "--deb" ]; then
  (cd "$build" && cpack -G DEB -B "$root/deb" >/dev/null)
  deb=$(ls "$root"/deb/*.deb)
  dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || { echo "the .deb does not depend on Qt"; status=1; }
  dpkg-deb --field "$deb" Depends | grep -q 'fonts-liberation2' || { echo "the .deb does not depend on the fonts"; status=1; }
  dpkg -x "$deb" "$root/unpacked"
  (cd "$root/dest" && find . -type f | sort) >"$root/tree.install"
  (cd "$root/unpacked" && find . -type f | sort) >"$root/tree.deb"
  diff "$root/tree.install" "$root/tree.deb" || { echo "the .deb unpacks to another tree"; status=1; }
fi
exit $status
