#!/bin/sh
# scripts/package.sh builds the Debian package (and lintian finds no errors in it); extracted
# with dpkg-deb -x, the package holds its files, and its programs run from where they were
# extracted: the game headless with the mazes installed beside it (the package's build knows no
# other maze folder), the simulator and the maze converter.
#   package_test.sh SOURCE_DIR WORK_DIR
# Exit status 0 when all is well, 77 when a packaging tool is missing, 1 otherwise.
set -eu
source_dir=$1
work=$2
for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
mkdir -p "$work"
if ! "$source_dir/scripts/package.sh" "$work/build" "$work/out" >"$work/package.log" 2>&1; then
  cat "$work/package.log"
  echo "FAIL: scripts/package.sh"
  exit 1
fi
cat "$work/package.log"
deb=$(ls "$work"/out/dodevoz_*.deb)
root="$work/extracted"
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for f in usr/games/dodevoz usr/games/dodevoz-sim usr/games/dodevoz-maze; do
  [ -x "$root/$f" ] || fail "$f is not in the package"
done
for f in usr/share/man/man6/dodevoz.6.gz usr/share/man/man6/dodevoz-sim.6.gz usr/share/man/man6/dodevoz-maze.6.gz \
         usr/share/doc/dodevoz/changelog.gz usr/share/dodevoz/mazes/sml1 usr/share/dodevoz/mazes/big1; do
  [ -f "$root/$f" ] || fail "$f is not in the package"
done
ls "$root"/usr/share/applications/*.desktop "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
  fail "the desktop entry or the AppStream entry is missing"
[ "$(ls "$root"/usr/share/icons/hicolor/*/apps/*.png | wc -l)" -eq 8 ] || fail "the package does not hold 8 icons"
copyright="$root/usr/share/doc/dodevoz/copyright"
grep -q "SIL OPEN FONT LICENSE Version 1.1" "$copyright" || fail "the copyright file lacks the OFL text"
grep -q "Schumacher" "$copyright" || fail "the copyright file lacks the X11 fonts' notices"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libsdl2 libpng16; do
  echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done

run=$(mktemp -d)
printf 'key e\nkey SPACE\nwait 30\nkey F7\nkeys sml1\nkey ENTER\nwait 20\n' >"$run/load.txt"
(cd "$run" && XDG_DATA_HOME="$run/data" "$root/usr/games/dodevoz" --headless --start-ticks 4660 --script load.txt --state end.json) ||
  fail "the extracted game's headless run failed"
grep -q '"bigGlyphs": *0' "$run/end.json" 2>/dev/null || fail "the extracted game did not load its installed maze sml1"
"$root/usr/games/dodevoz-sim" --games 2 | grep -q "^games 2 " || fail "the extracted simulator did not play"
"$root/usr/games/dodevoz-maze" check "$root/usr/share/dodevoz/mazes/src/big1.txt" "$root/usr/share/dodevoz/mazes/big1" ||
  fail "the extracted maze converter finds big1 unlike its picture"
rm -rf "$run"

[ "$failures" -eq 0 ] || exit 1
echo "package: all good"
