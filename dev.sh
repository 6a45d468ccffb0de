#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Set up, build and run BRIMLOW on Debian 12.
#   ./dev.sh run    install what is missing, build, start the program on the example pool
#   ./dev.sh test   install what is missing, build, run every test (normal and sanitizer builds),
#                   then fuzz each fuzz target for a minute
set -euo pipefail
cd "$(dirname "$0")"

read -r -d "" -a PACKAGES < tools/debian-packages.txt || true

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

configure() {  # dir, extra cmake arguments...
  local dir=$1; shift
  [ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja "$@"
}

jobs=${BRIMLOW_JOBS:-2}
# The compiler cache keys on paths relative to the checkout, so another clone of the same sources
# reuses what this one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1

case "${1:-}" in
  run)
    install_missing
    configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j"$jobs" --target brimlow
    exec build/src/app/brimlow examples/solar-system.bml
    ;;
  test)
    install_missing
    # CI builds with warnings as errors.
    configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMLOW_WERROR=ON
    cmake --build build -j"$jobs"
    (cd build && ctest --output-on-failure -j"$jobs") | tee build/ctest.log
    configure build-asan -DCMAKE_BUILD_TYPE=Debug -DBRIMLOW_SANITIZE=ON -DBRIMLOW_BUILD_BENCH=OFF
    cmake --build build-asan -j"$jobs"
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs") | tee build-asan/ctest.log
    # A short fuzz campaign of each target; tools/fuzz.sh SECONDS runs a longer one.
    tools/fuzz.sh "${BRIMLOW_FUZZ_SECONDS:-60}"
    for dir in build build-asan; do
      echo "$dir: $(grep -h 'tests passed' "$dir/ctest.log")"
    done
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
