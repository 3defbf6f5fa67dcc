#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what lands there: exactly the files of
# installed-files.txt, a menu entry that desktop-file-validate accepts, icons of the sizes their
# folders name, manual pages that groff reads without a warning, and programs that run from
# there.
#
#   tests/install/check-install.sh BUILD_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

echo "-- files (expected < > installed)"
diff <(LC_ALL=C sort "$here/installed-files.txt") \
     <(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)

echo "-- menu entry"
desktop-file-validate "$prefix/share/applications/vantor-orbwick.desktop"
grep -qx 'Categories=Game;Utility;' "$prefix/share/applications/vantor-orbwick.desktop"
grep -qx 'StartupWMClass=vantor-orbwick' "$prefix/share/applications/vantor-orbwick.desktop"

echo "-- icons"
for size in 48 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/vantor-orbwick.png"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG file.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width x $height" = "$size x $size" ] || { echo "$png is $width x $height"; exit 1; }
done
grep -q '<svg ' "$prefix/share/icons/hicolor/scalable/apps/vantor-orbwick.svg"

echo "-- manual pages"
for page in man6/vantor-orbwick.6 man1/vantor-query.1; do
  warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/$page" 2>&1)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done

echo "-- programs"
version=$(cd "$prefix" && env -i PATH=/usr/bin:/bin "$prefix/bin/vantor-orbwick" --version)
[ "$version" = "vantor-orbwick 1.0.0" ] || { echo "--version printed: $version"; exit 1; }
query_version=$(env -i PATH=/usr/bin:/bin "$prefix/bin/vantor-query" --version)
[ "$query_version" = "vantor-query ${version#vantor-orbwick }" ] ||
  { echo "vantor-query --version printed: $query_version"; exit 1; }
"$prefix/bin/vantor-orbwick" --help | grep -q 'VantorOrbwick.cfg'
"$prefix/bin/vantor-query" star 0x00A95718 >/dev/null
echo "install tree ok"
