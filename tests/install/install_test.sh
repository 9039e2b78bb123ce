#!/bin/sh
# Installs the build into a fresh prefix and checks every file a desktop expects: the desktop
# entry (desktop-file-validate), the AppStream entry (appstreamcli validate --no-net) and its
# screenshots, the icons of every size, the manual pages (man -l renders them, groff -ww finds
# nothing to warn about, every option of each program's --help is in its page), the licences,
# and the installed game, which finds its installed mazes.
#   install_test.sh BUILD_DIR APP_ID
# Exit status 0 when all is well, 77 when a checking tool is missing, 1 otherwise.
set -eu
build=$1
app=$2
for tool in desktop-file-validate appstreamcli man groff; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/dodevoz bin/dodevoz-sim bin/dodevoz-maze; do
  [ -x "$prefix/$f" ] || fail "$f is not installed"
done

entry="$prefix/share/applications/$app.desktop"
if [ -f "$entry" ]; then
  desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
  grep -qx "Exec=dodevoz" "$entry" || fail "the desktop entry does not start dodevoz"
  grep -qx "Icon=$app" "$entry" || fail "the desktop entry does not name the icon $app"
else
  fail "no desktop entry $entry"
fi

metainfo="$prefix/share/metainfo/$app.metainfo.xml"
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net $metainfo"
  # Every screenshot it names was made by the build, at the size it says.
  for url in $(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "$metainfo"); do
    shot="$build/desktop/screenshots/${url##*/}"
    [ -f "$shot" ] || { fail "the screenshot $url was not made ($shot)"; continue; }
    size=$(od -An -tu1 -j16 -N8 "$shot" | tr -s ' ')
    [ "$size" = " 0 0 5 0 0 0 3 192" ] || fail "$shot is not 1280 x 960 (IHDR:$size)"
  done
else
  fail "no AppStream entry $metainfo"
fi

# Each icon is a PNG of its size: the width and height of its IHDR chunk.
for size in 16 32 48 64 128 192 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
  [ -f "$icon" ] || { fail "no icon $icon"; continue; }
  expected=$(printf ' %d %d %d %d' 0 0 $((size / 256)) $((size % 256)))
  width=$(od -An -tu1 -j16 -N4 "$icon" | tr -s ' ')
  [ "$width" = "$expected" ] || fail "$icon is not $size pixels wide"
  height=$(od -An -tu1 -j20 -N4 "$icon" | tr -s ' ')
  [ "$height" = "$expected" ] || fail "$icon is not $size pixels high"
done

for program in dodevoz dodevoz-sim dodevoz-maze; do
  page="$prefix/share/man/man6/$program.6"
  [ -f "$page" ] || { fail "no manual page $page"; continue; }
  warnings=$(LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff -ww warns about $page: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>"$prefix/man-errors.txt") || fail "man -l $page"
  [ ! -s "$prefix/man-errors.txt" ] || fail "man -l $page says: $(cat "$prefix/man-errors.txt")"
  echo "$text" | grep -q "^NAME" || fail "$page renders without its NAME section"
  # Every option and command of the program's --help is in its page.
  help=$("$prefix/bin/$program" --help)
  for option in $(echo "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    echo "$text" | grep -q -- "$option" || fail "$program.6 does not name $option"
  done
  for command in $(echo "$help" | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p'); do
    echo "$text" | grep -qw -- "$command" || fail "$program.6 does not name the command $command"
  done
done
# The script steps and exit statuses that dodevoz --help lists are described in its page.
page_text=$(MANWIDTH=80 man -l "$prefix/share/man/man6/dodevoz.6" 2>/dev/null)
for step in key keys code wait mouse shot state; do
  echo "$page_text" | grep -q "^       $step " || fail "dodevoz.6 does not describe the script step $step"
done
for status in 0 1 2 3; do
  echo "$page_text" | grep -q "^       $status  " || fail "dodevoz.6 does not give the exit status $status"
done

for f in README.md Terminus-Font-OFL-1.1.txt X11-misc-fonts.txt; do
  [ -f "$prefix/share/doc/dodevoz/$f" ] || fail "share/doc/dodevoz/$f is not installed"
done

# The installed game, run from a folder without mazes and with an empty maze folder of the
# player, loads an installed small maze: the board
# then has the small layout (the game starts with the big one).
run=$(mktemp -d)
printf 'key e\nkey SPACE\nwait 30\nkey F7\nkeys sml1\nkey ENTER\nwait 20\n' >"$run/load.txt"
(cd "$run" && XDG_DATA_HOME="$run/data" "$prefix/bin/dodevoz" --headless --start-ticks 4660 --script load.txt --state end.json) ||
  fail "the installed game's headless run failed"
grep -q '"bigGlyphs": *0' "$run/end.json" || fail "the installed game did not load its installed maze sml1"
rm -rf "$run"

[ "$failures" -eq 0 ] || exit 1
echo "installed files: all good"
