#!/usr/bin/env bash
# Builds the web page and runs its tests in headless Chromium (tests/web), after installing what
# is missing: emscripten, Chromium, Node.js with npm (scripts/setup.sh, through build-web.sh),
# and the tests' npm packages. The tests compare the page with the native program run headless,
# which is built in build/ as well.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh
[ -x build/dodevoz ] || scripts/build.sh build

echo "== web page tests (headless Chromium)"
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
npm test
