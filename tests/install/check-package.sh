#!/usr/bin/env bash
# Builds the Debian package of a build with cpack and checks it: the files of
# installed-files.txt under /usr, and the runtime packages it depends on.
#
#   tests/install/check-package.sh BUILD_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)
echo "-- $(basename "$deb")"

echo "-- files (expected < > packaged)"
diff <(sed 's|^|usr/|' "$here/installed-files.txt" | LC_ALL=C sort) \
     <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)

echo "-- control"
[ "$(dpkg-deb -f "$deb" Package)" = vantor-orbwick ]
[ "$(dpkg-deb -f "$deb" Version)" = 1.0.0 ]
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libfreetype6 libpng16-16 fonts-dejavu-core; do
  grep -q "\\b$p\\b" <<<"$depends" || { echo "Depends lacks $p: $depends"; exit 1; }
done
echo "Depends: $depends"
echo "package ok"
