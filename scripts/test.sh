#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the same suites
# built with AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each fuzz target
# and of the monkey, then the web page. At the end it says which stages ran and how long each
# took; a stage that fails ends the run, and the summary names it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

done_stages=()   # "name<TAB>seconds" of each stage that passed
stage=""         # the stage under way
stage_start=0
run_start=$SECONDS

# m:ss
duration() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

begin_stage() {
  end_stage
  stage=$1
  stage_start=$SECONDS
  echo "== $stage"
}

end_stage() {
  if [ -n "$stage" ]; then
    done_stages+=("$stage"$'\t'$((SECONDS - stage_start)))
    stage=""
  fi
}

summary() {
  local status=$?
  [ "$status" -eq 0 ] && end_stage
  echo
  echo "== summary"
  local entry
  for entry in "${done_stages[@]}"; do
    printf '  passed  %6s  %s\n' "$(duration "${entry#*$'\t'}")" "${entry%%$'\t'*}"
  done
  if [ "$status" -ne 0 ]; then
    printf '  FAILED  %6s  %s\n' "$(duration $((SECONDS - stage_start)))" "${stage:-(before the first stage)}"
    echo "test.sh: stopped: the stage \"${stage:-setup}\" failed (exit status $status);" \
      "total $(duration $((SECONDS - run_start)))"
  else
    echo "test.sh: all ${#done_stages[@]} stages passed; total $(duration $((SECONDS - run_start)))"
  fi
  exit "$status"
}
trap summary EXIT

begin_stage "setup (Debian packages)"
scripts/setup.sh

begin_stage "build and test (Release)"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

begin_stage "build and test (ASan + UBSan)"
BUILD_TYPE=RelWithDebInfo scripts/build.sh build-sanitize -DDODEVOZ_SANITIZE=ON -DDODEVOZ_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

begin_stage "fuzz targets and monkey run (short)"
scripts/fuzz.sh 20
scripts/monkey.sh 2

# The web page, built with emscripten and tested in headless Chromium.
begin_stage "web page (emscripten, headless Chromium)"
scripts/test-web.sh

# Remote play 80 ms +- 20 ms away, between network namespaces of its own (root only: a run
# without root has no namespaces to make, and says so).
begin_stage "remote play under delay (network namespaces)"
if [ "$(id -u)" = 0 ]; then
  scripts/test-remote-delay.sh
else
  echo "test.sh: not root: the delayed round of remote play is left out"
fi
