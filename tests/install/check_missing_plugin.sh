#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An installed program whose plugin is missing tells the user so and loads nothing from anywhere
# else: not from the build tree, not from beside the program, not from the library or Qt plugin
# paths. Trap plugins planted there leave a mark if they are ever loaded.
# Usage: check_missing_plugin.sh CMAKE BUILD_DIR PROBE TRAP
set -euo pipefail
cmake=$1 build=$2 probe=$3 trap=$4
stage=$(mktemp -d)
planted_modules=""
cleanup() {
  rm -rf "$stage"
  [ -z "$planted_modules" ] || rm -rf "$planted_modules"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$stage" >/dev/null
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
plugins="$stage/${libdir:-lib}/brimlow"
[ -f "$plugins/brimlow_chart.so" ] || { echo "the chart is linked into this build: nothing to check"; exit 0; }

# The probe asks for the chart plugin as the history window does, from the installed bin folder.
cp "$probe" "$stage/bin/"
export QT_QPA_PLATFORM=offscreen BRIMLOW_TRAP_MARK="$stage/marks"
unset BRIMLOW_PLUGIN_DIR
out=$("$stage/bin/plugin_probe")
[ "$out" = loaded ] || fail "the installed chart plugin was not loaded: $out"

rm "$plugins/brimlow_chart.so"
elsewhere="$stage/elsewhere"
mkdir -p "$elsewhere"
# Where the program once looked (beside itself, and a folder of the build tree compiled in), next to
# the plugin folder, and the paths the dynamic linker and Qt search for names without a folder.
for folder in "$stage/bin" "$plugins/.." "$elsewhere"; do
  cp "$trap" "$folder/brimlow_chart.so"
done
if [ ! -e "$build/modules" ]; then
  planted_modules="$build/modules"
  mkdir "$planted_modules"
  cp "$trap" "$planted_modules/brimlow_chart.so"
fi
out=$(cd "$elsewhere" && LD_LIBRARY_PATH="$elsewhere" QT_PLUGIN_PATH="$elsewhere" "$stage/bin/plugin_probe")
# The user's message, naming the one file looked for. (The build's own plugin folder holds a chart
# plugin too: had it been used, the probe would say "loaded".)
expected="The chart cannot be shown: $plugins/brimlow_chart.so was not found"
[ "$out" = "$expected" ] || fail "with the chart plugin missing: \"$out\", expected \"$expected\""
[ ! -e "$stage/marks" ] || fail "a trap plugin was loaded: $(cat "$stage/marks")"
echo "missing plugin OK"
