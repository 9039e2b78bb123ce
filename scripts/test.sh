#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the same suites
# built with AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each fuzz target
# and of the monkey.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

echo "== build and test (Release)"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build and test (ASan + UBSan)"
BUILD_TYPE=RelWithDebInfo scripts/build.sh build-sanitize -DDODEVOZ_SANITIZE=ON -DDODEVOZ_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzz targets and monkey run (short)"
scripts/fuzz.sh 20 && scripts/monkey.sh 2

# The web page, built with emscripten and tested in headless Chromium.
scripts/test-web.sh
