#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing dodevoz need, and only those
# that are missing. Runs apt-get directly as root, otherwise through sudo.
set -euo pipefail

packages=(
  cmake g++ make pkg-config       # the build
  libsdl2-dev                     # the window, its sound and input
  libgtest-dev libgmock-dev       # the unit tests
  libbenchmark-dev                # the benchmarks
  libpng-dev zlib1g-dev           # PNG screenshots; reading the compressed font files
  xfonts-terminus xfonts-base     # the fonts the BIOS character sets are made from
  xvfb xauth x11-utils            # window tests without a display (xev watches the windows)
  sox                             # measuring recorded sound in the tests
  clang libclang-rt-14-dev        # the fuzz targets (libFuzzer and the sanitizers of clang)
  desktop-file-utils appstream    # checking the installed desktop entry and AppStream entry
  man-db groff                    # checking the manual pages
  dpkg-dev lintian                # the Debian package (dpkg-shlibdeps, dpkg-buildflags) and its check
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package dodevoz needs is installed."
  exit 0
fi

echo "setup: installing these Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
