#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Arguments go to dodevoz.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/dodevoz "$@"
