#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build-fuzz/) and runs each of them for SECONDS seconds
# (default 20), all at once, one process each. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# (targets by name: maze_load script teletype pointer options guest_message; default all).
#
# Each target starts from its seeds in fuzz/corpus/NAME and the corpus it has grown in earlier
# runs, kept in build-fuzz/corpus/NAME. An input that crashes, trips a sanitizer, breaks one of the
# target's checks or runs longer than 10 seconds is saved in build-fuzz/findings/ and fails the
# run. A line per target tells executions, speed, coverage and corpus size.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDODEVOZ_FUZZ=ON \
  -DDODEVOZ_WINDOW=OFF -DDODEVOZ_TESTS=OFF -DDODEVOZ_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

mkdir -p "$build/findings" "$build/logs"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  nice -n 10 "$build/fuzz/fuzz_$t" "$build/corpus/$t" "fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  log=$build/logs/$t.log
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  echo "fuzz $t: $status, ${runs:-?} runs, ${speed:-?}/s, ${coverage:-cov: ?}, corpus $corpus inputs"
  if [ "$status" = FAILED ]; then
    grep -E 'ERROR|SUMMARY|invariant|runtime error|Test unit written' "$log" | head -8 | sed 's/^/  /'
  fi
done
exit $failed
