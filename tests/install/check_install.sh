#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build into a staging folder and checks the files it lays out: the list, the desktop
# files, and that no file names a folder of the build machine.
# Usage: check_install.sh CMAKE BUILD_DIR VERSION SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 version=$3 source=$4
id=org.example.brimlow
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$stage" >/dev/null

libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
libdir=${libdir:-lib}
# The plugins, less those this build links into the program.
linked=$(sed -n 's/^BRIMLOW_LINKED_PLUGINS:STRING=//p' "$build/CMakeCache.txt")
expected="bin/brimlow"
for plugin in chart formulas history print; do
  [[ ";$linked;" == *";$plugin;"* ]] || expected+=$'\n'"$libdir/brimlow/brimlow_$plugin.so"
done
expected+="
share/applications/$id.desktop
share/doc/brimlow/copyright"
for size in 128 16 256 32 48 64; do
  expected+=$'\n'"share/icons/hicolor/${size}x${size}/apps/$id.png"
done
expected+="
share/icons/hicolor/scalable/apps/$id.svg
share/metainfo/$id.metainfo.xml
share/mime/packages/$id.xml"
actual=$(cd "$stage" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
diff -u <(echo "$expected" | LC_ALL=C sort) <(echo "$actual") || fail "installed files differ from the expected list"

desktop-file-validate "$stage/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$stage/share/metainfo/$id.metainfo.xml" || fail "metainfo"
appstreamcli validate-tree --no-net "$stage" || fail "metainfo with its desktop entry and icons"

for size in 16 32 48 64 128 256; do
  file "$stage/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x${size} icon is no PNG of that size"
done
grep -q '<svg' "$stage/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

# The MIME database takes the pool type, and the desktop entry opens exactly that type.
update-mime-database "$stage/share/mime" || fail "MIME type"
grep -qx 'application/x-brimlow-pool' "$stage/share/mime/types" || fail "pool type missing from the MIME database"
grep -q ':application/x-brimlow-pool:\*\.bml' "$stage/share/mime/globs2" || fail "*.bml is not a pool"
grep -qx 'MimeType=application/x-brimlow-pool;' "$stage/share/applications/$id.desktop" || fail "desktop MimeType"
grep -qx 'Exec=brimlow %f' "$stage/share/applications/$id.desktop" || fail "desktop Exec"
grep -qx "Icon=$id" "$stage/share/applications/$id.desktop" || fail "desktop Icon"

# No path of the source or build folder in the program or its plugins: not in debug information,
# and above all not as a folder to load code from. (GCC's AddressSanitizer keeps each file's full
# name for its reports whatever -ffile-prefix-map says; a sanitizer build is never shipped.)
if [ "$(sed -n 's/^BRIMLOW_SANITIZE:BOOL=//p' "$build/CMakeCache.txt")" = ON ]; then
  echo "sanitizer build: not checked for paths of the build machine"
else
  for file in "$stage/bin/brimlow" "$stage/$libdir/brimlow/"*.so; do
    [ -e "$file" ] || continue
    # Both 8-bit text and UTF-16, in which QStringLiteral keeps its text.
    if { strings -a "$file" && strings -a -e l "$file"; } | grep -F -e "$source" -e "$build"; then
      fail "${file#"$stage"/} names a folder of the build machine"
    fi
  done
fi

# The installed program runs.
"$stage/bin/brimlow" --version | grep -q "^brimlow $version" || fail "installed brimlow --version"
echo "install layout OK"
