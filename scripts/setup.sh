#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing dodevoz need (everything
# scripts/test.sh uses, the web page's stage too), and only those that are missing. Runs apt-get
# directly as root, otherwise through sudo.
set -euo pipefail

packages=(
  cmake g++ make pkg-config       # the build
  libsdl2-dev                     # the window, its sound and input
  libgtest-dev libgmock-dev       # the unit tests
  libbenchmark-dev                # the benchmarks
  libpng-dev zlib1g-dev           # PNG screenshots; reading the compressed font files; remote play's pictures
  libboost-dev                    # remote play: WebSocket and HTTP (Boost.Beast) on Boost.Asio
  vde2 iproute2 iputils-ping      # remote play under delay: vde_switch, wirefilter, namespaces, ping
  xfonts-terminus xfonts-base     # the fonts the BIOS character sets are made from
  xvfb xauth x11-utils            # window tests without a display (xev watches the windows)
  sox                             # measuring recorded sound in the tests
  clang libclang-rt-14-dev        # the fuzz targets (libFuzzer and the sanitizers of clang)
  libx11-dev libxtst6             # the window tests' desktop user (X's headers; XTEST for input)
  libgl1-mesa-dri                 # OpenGL under Xvfb (Mesa's llvmpipe) for the window's drawing
  emscripten                      # the web page
  chromium fonts-dejavu-core      # the web page's tests: headless Chromium, and a font for it
  ca-certificates git             # the web tests' npm packages over HTTPS; cloning the project
  desktop-file-utils appstream    # checking the installed desktop entry and AppStream entry
  man-db groff                    # checking the manual pages
  dpkg-dev lintian                # the Debian package (dpkg-shlibdeps, dpkg-buildflags) and its check
)
# Node.js and npm run the web page's tests. They come from Debian only where the commands are
# missing: a Node.js installed another way (NodeSource's bundles its own npm, and its package
# conflicts with Debian's npm) is used as it is.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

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
