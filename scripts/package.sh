#!/usr/bin/env bash
# Builds the Debian package of dodevoz: a Release build installed under /usr into a staging
# folder, the Debian files added (control with the dependencies found by dpkg-shlibdeps, copyright
# with the licence texts, changelog, md5sums), packed by dpkg-deb and checked by lintian.
#
#   scripts/package.sh [BUILD_DIR [OUT_DIR]]
#
# BUILD_DIR defaults to build-package, OUT_DIR to BUILD_DIR; the package is
# OUT_DIR/dodevoz_VERSION_ARCH.deb and lintian's report OUT_DIR/lintian.txt. The maintainer named
# in the package is $DEBFULLNAME <$DEBEMAIL>, as for the Debian tools. Exit status 0 when the
# package is built and lintian reports no errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build_dir=$(realpath -m "${1:-build-package}")
out_dir=$(realpath -m "${2:-$build_dir}")
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

version=$(sed -n 's/^project(dodevoz VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
release_date=$(sed -n 's/^set(DODEVOZ_RELEASE_DATE \([0-9-]*\))/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
maintainer="${DEBFULLNAME:-The DODEVOZ developers} <${DEBEMAIL:-dodevoz@dodevoz.org}>"
# Every date in the package is the release's, so that the same source makes the same package.
export SOURCE_DATE_EPOCH=$(date -u -d "$release_date" +%s)

# The build: installed under /usr, the programs in /usr/games, without tests, benchmarks or the
# source tree's mazes; compiled with Debian's hardening flags, and with the source and build
# folders kept out of anything the compiler writes.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
prefix_map="-ffile-prefix-map=$source_dir=. -ffile-prefix-map=$build_dir=."
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS) $prefix_map"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $prefix_map"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DDODEVOZ_INSTALL_BINDIR=games \
  -DDODEVOZ_TESTS=OFF -DDODEVOZ_BENCH=OFF -DDODEVOZ_SOURCE_MAZES_FALLBACK=OFF \
  "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" >/dev/null
cmake --build "$build_dir" -j "$jobs" >/dev/null
homepage=$(sed -n 's/^DODEVOZ_HOMEPAGE:STRING=//p' "$build_dir/CMakeCache.txt")

umask 022
stage="$build_dir/package-root"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build_dir" --strip >/dev/null
# The compiler's notes go too, as Debian's own packaging strips them.
strip --remove-section=.comment --remove-section=.note "$stage"/usr/games/*

doc="$stage/usr/share/doc/dodevoz"
mkdir -p "$doc" "$stage/DEBIAN"
# Manual pages and the changelog compressed, as Debian keeps them.
find "$stage/usr/share/man" -type f -name '*.6' -exec gzip -9n {} +
{
  echo "dodevoz ($version) unstable; urgency=medium"
  echo
  echo "  * Release $version for modern machines."
  echo
  echo " -- $maintainer  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9n >"$doc/changelog.gz"

# The copyright file carries the licence texts of everything the package is made from.
{
  echo "DODEVOZ"
  echo
  echo "The game's own code, mazes, glyph pictures and manual pages:"
  echo "Copyright the DODEVOZ developers."
  echo
  echo "The character sets of the emulated PC are made at build time from fonts of Debian:"
  for licence in LICENSES/*.txt; do
    echo
    echo "------------------------------------------------------------------------------"
    echo
    cat "$licence"
  done
} >"$doc/copyright"
# The licence texts are in the copyright file; lintian asks for no second copy.
rm -f "$doc"/*-OFL-1.1.txt "$doc"/X11-misc-fonts.txt

# The dependencies of the programs, as the shared libraries they link say them.
shlib_dir=$(mktemp -d)
trap 'rm -rf "$shlib_dir"' EXIT
mkdir -p "$shlib_dir/debian"
printf 'Source: dodevoz\n\nPackage: dodevoz\nArchitecture: any\n' >"$shlib_dir/debian/control"
programs=("$stage"/usr/games/*)
depends=$(cd "$shlib_dir" && dpkg-shlibdeps -O "${programs[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

installed_size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat >"$stage/DEBIAN/control" <<EOF
Package: dodevoz
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $installed_size
Depends: $depends
Section: games
Priority: optional
Homepage: $homepage
Description: strategy game of falling balls on a maze of letters
 DODEVOZ is a two-player strategy game on a maze of letters: the players take
 turns to remove a letter, and the balls above it fall through the gaps it
 leaves. A ball that reaches the bottom scores for the player who moved; on its
 way it may hit negators, doublers, bonuses, flasks of gelignite and
 regenerators. Play against the computer at two strengths, against a friend,
 or watch the computer play itself.
 .
 This is a faithful port of the DOS game: it runs on a small emulated PC with a
 CGA, EGA or VGA adapter and the PC speaker, in a window that keeps the 4:3
 picture of a monitor of the time. The package also holds dodevoz-sim, which
 plays computer-against-computer games in batch, and dodevoz-maze, which makes
 maze files from text pictures.
EOF
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p "$out_dir"
deb="$out_dir/dodevoz_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "package: $deb"

# Nothing in the package may name the folders it was built in.
if (cd "$stage" && grep -rlaF -e "$source_dir" -e "$build_dir" .); then
  echo "package: the files above hold a build path" >&2
  exit 1
fi

if command -v lintian >/dev/null; then
  status=0
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$out_dir/lintian.txt" 2>&1 || status=$?
  cat "$out_dir/lintian.txt"
  if [ "$status" -ne 0 ]; then
    echo "package: lintian reports errors" >&2
    exit 1
  fi
  echo "package: lintian reports no errors"
else
  echo "package: lintian is not installed; the package is not checked" >&2
fi
