#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A bounded fuzz campaign of each libFuzzer target (clang-14, AddressSanitizer, UBSan, leak checks).
#
#   tools/fuzz.sh [-j] [SECONDS] [TARGET...]
#
#   SECONDS  time per target (default 60)
#   TARGET   loader, png, gift, aiken, moodle, fsrs (default all)
#   -j       run the targets at the same time instead of one after the other
#
# Builds in build-fuzz/ (FUZZ_BUILD_DIR to change). The growing corpus is kept in fuzz-out/corpus/
# and reused by the next run; the seeds in fuzz/corpus/ (and tests/data/pngsuite/ for png) are only
# read. A crash, leak, timeout or memory blow-up keeps its input in fuzz-out/crashes/ and makes the
# script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

parallel=0
if [ "${1:-}" = "-j" ]; then
  parallel=1
  shift
fi
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(loader png gift aiken moodle fsrs)

build=${FUZZ_BUILD_DIR:-build-fuzz}
out=fuzz-out

for t in "${targets[@]}"; do
  case "$t" in
    loader | png | gift | aiken | moodle | fsrs) ;;
    *)
      echo "fuzz.sh: unknown target '$t' (loader, png, gift, aiken, moodle, fsrs)" >&2
      exit 2
      ;;
  esac
done

# Asserts stay on (Debug) because they guard the 1-based tables; -O1 keeps the runs fast.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DBRIMLOW_FUZZ=ON -DBRIMLOW_BUILD_GUI=OFF -DBRIMLOW_BUILD_TESTS=OFF -DBRIMLOW_BUILD_BENCH=OFF
fi
cmake --build "$build" -j"${BRIMLOW_JOBS:-2}" --target "${targets[@]/#/fuzz_}"

# A smaller quarantine than the default keeps the runs fast; freed memory is still checked.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The PNG reader refuses pictures past 256 MB before allocating them, so any single allocation
# past 512 MB is a finding; the loader and the format readers never need more than a few times
# their 16 KB input (the readers' text documents and Qt's own start-up included); the scheduler
# holds a few states.
declare -A malloc_limit=([loader]=256 [png]=512 [gift]=256 [aiken]=256 [moodle]=256 [fsrs]=64)

run() {  # target
  local t=$1
  local corpus=$out/corpus/$t crashes=$out/crashes/$t log=$out/$t.log
  local seeds=("fuzz/corpus/$t")
  # The PNG conformance images in the repository seed the PNG target as well.
  [ "$t" != png ] || seeds+=(tests/data/pngsuite/valid tests/data/pngsuite/corrupt tests/data/pngsuite/crashers)
  # The scheduler reads numbers, not text: it has no dictionary.
  local dict=()
  [ ! -f "fuzz/$t.dict" ] || dict=(-dict="fuzz/$t.dict")
  mkdir -p "$corpus" "$crashes"
  "$build/fuzz/fuzz_$t" "$corpus" "${seeds[@]}" \
    "${dict[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb="${malloc_limit[$t]}" \
    -max_len=16384 -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$crashes/" >"$log" 2>&1
}

summary() {  # target status
  local t=$1 status=$2 log=$out/$1.log
  local stats runs cov ft corpus
  stats=$(grep -E '^#[0-9]+' "$log" | grep 'cov:' | tail -n 1 || true)
  runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  cov=$(grep -oE 'cov: [0-9]+' <<<"$stats" | grep -oE '[0-9]+' || true)
  ft=$(grep -oE 'ft: [0-9]+' <<<"$stats" | grep -oE '[0-9]+' || true)
  corpus=$(find "$out/corpus/$t" -type f | wc -l)
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$t: ${seconds}s, ${runs:-?} runs, cov ${cov:-?}, ft ${ft:-?}, corpus $corpus: no finding"
  else
    echo "fuzz_$t: FAILED (exit $status); log $log, input kept in $out/crashes/$t/:"
    ls -1 "$out/crashes/$t" >&2 || true
    grep -E 'ERROR|WARNING|SUMMARY|invariant|fuzz_png:|runtime error|ALARM|out-of-memory|==[0-9]+==' "$log" |
      head -n 40 >&2 || true
  fi
}

declare -A status
if [ "$parallel" -eq 1 ]; then
  declare -A pids
  for t in "${targets[@]}"; do
    run "$t" &
    pids[$t]=$!
  done
  for t in "${targets[@]}"; do
    if wait "${pids[$t]}"; then status[$t]=0; else status[$t]=$?; fi
  done
else
  for t in "${targets[@]}"; do
    if run "$t"; then status[$t]=0; else status[$t]=$?; fi
  done
fi

failed=0
for t in "${targets[@]}"; do
  summary "$t" "${status[$t]}"
  [ "${status[$t]}" -eq 0 ] || failed=1
done
exit "$failed"
