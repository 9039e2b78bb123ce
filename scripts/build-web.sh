#!/usr/bin/env bash
# Builds the game's web page into build-web/web (index.html, dodevoz.js, dodevoz.wasm), after
# installing what is missing (scripts/setup.sh): the packages of the native build (its font and
# glyph tables go into the page) and Debian's emscripten. Any static file server can serve the folder, for example
#   python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/web
# Further arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DDODEVOZ_WINDOW=OFF -DDODEVOZ_TESTS=OFF \
  -DDODEVOZ_BENCH=OFF "$@" >/dev/null
cmake --build build-web -j "$(nproc)"
echo "build-web: the page is in build-web/web"
