#!/usr/bin/env bash
# The monkey run: random input scripts played through the game built with AddressSanitizer and
# UndefinedBehaviorSanitizer, headless, on each of the three adapters.
#
# Usage: scripts/monkey.sh [SEEDS] [FIRST_SEED] [STEPS]   (default 2 seeds from 1, 200 steps)
# Each seed gives one script per adapter (VGA, EGA, CGA). A run fails on a crash, a sanitizer
# report, a run that stops (no end within 10 minutes; or, after the script, no keyboard poll for
# 20000 frames), or a state file or screenshot that breaks the game's invariants
# (dodevoz-monkey check). Failed runs are kept in BUILD/monkey-failures/. MONKEY_JOBS runs at once
# (default 4); MONKEY_BUILD is the build folder (default build-sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-2}
first=${2:-1}
steps=${3:-200}
jobs=${MONKEY_JOBS:-4}
build=${MONKEY_BUILD:-build-sanitize}
root=$PWD

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDODEVOZ_SANITIZE=ON -DDODEVOZ_BENCH=OFF \
  >/dev/null
cmake --build "$build" -j "$(nproc)" --target dodevoz dodevoz-monkey >/dev/null
game=$root/$build/dodevoz
monkey=$root/$build/dodevoz-monkey

work=$(mktemp -d "${TMPDIR:-/tmp}/dodevoz-monkey-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=$root/$build/monkey-failures
mkdir -p "$failures"

# The maze folder: the game's mazes and, beside them, what a careless folder may hold.
mazes=$work/mazes
mkdir -p "$mazes/sub"
cp mazes/sml1 mazes/sml2 mazes/sml3 mazes/big1 mazes/big2 mazes/big3 "$mazes/"
head -c 1000 mazes/sml1 >"$mazes/short"                 # too short
: >"$mazes/empty"
head -c 2200 /dev/urandom >"$mazes/junk"                # most likely not a maze
printf 'not a maze at all\n%.0s' {1..200} >"$mazes/text"
cat mazes/big1 mazes/sml2 >"$mazes/long"                # a maze and more
cp mazes/sml3 "$mazes/bad"
printf '\x40\x00' | dd of="$mazes/bad" bs=1 seek=1000 conv=notrunc status=none  # code 64
cp mazes/big2 "$mazes/sub/a"
ln -s sml2 "$mazes/in"                                  # a link inside the folder
ln -s /etc/passwd "$mazes/out"                          # a link leading out of it
ln -s loop "$mazes/loop"                                # a link to itself

run_one() {
  local seed=$1 adapter=$2
  local dir=$work/run-$seed-$adapter
  mkdir -p "$dir"
  # A maze folder of the run's own: F8 saves into it, so that no run sees another's saves and a
  # kept failure holds the folder its script played with.
  cp -a "$mazes" "$dir/mazes"
  cd "$dir"
  "$monkey" script "$seed" "$adapter" "$steps" >script.txt
  local waited ticks status=0 verdict=ok
  waited=$(awk '$1 == "wait" { s += $2 } END { print s + 0 }' script.txt)
  ticks=$(( (seed * 7919) % 65536 ))
  ASAN_OPTIONS=detect_leaks=1:exitcode=99 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=98 \
    timeout 600 "$game" --headless --script script.txt --state end.json --screenshot end.png \
    --maze-dir "$dir/mazes" --start-ticks "$ticks" --max-frames $((waited + 20000)) \
    >stdout.txt 2>stderr.txt || status=$?
  if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' stderr.txt; then
    verdict="sanitizer report"
  elif [ "$status" -eq 124 ]; then
    verdict="no end within 10 minutes"
  elif [ "$status" -eq 3 ]; then
    verdict="no keyboard poll for 20000 frames after the script"
  elif [ "$status" -ne 0 ]; then
    verdict="exit status $status"
  fi
  local frames=0
  if "$monkey" check script.txt end.json end.png "$ticks" >check.txt 2>&1; then :; else
    [ "$verdict" = ok ] && verdict="invariant broken"
  fi
  frames=$(sed -n 's/^frames //p' check.txt | tail -1)
  local compared=0
  grep -q '^screen compared' check.txt && compared=1
  echo "$seed $adapter ${frames:-0} $compared $verdict" >result.txt
  if [ "$verdict" != ok ]; then
    rm -rf "$failures/$seed-$adapter"
    cp -r "$dir" "$failures/$seed-$adapter"
  fi
  cd "$root"
  rm -f "$dir"/*.png "$dir"/print-*  # the failures keep theirs
}

running=0
for ((s = first; s < first + seeds; ++s)); do
  for adapter in v e c; do
    run_one "$s" "$adapter" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
done
wait || true

declare -A frames=([v]=0 [e]=0 [c]=0)
runs=0 failed=0 compared=0
for result in "$work"/run-*/result.txt; do
  read -r seed adapter count screen verdict <"$result"
  runs=$((runs + 1))
  compared=$((compared + screen))
  frames[$adapter]=$((frames[$adapter] + count))
  if [ "$verdict" != ok ]; then
    failed=$((failed + 1))
    echo "monkey: seed $seed adapter $adapter: $verdict (kept in $build/monkey-failures/$seed-$adapter)"
    grep -h '^problem' "$work/run-$seed-$adapter/check.txt" | head -5 | sed 's/^/  /' || true
    grep -hE 'ERROR|runtime error|SUMMARY' "$work/run-$seed-$adapter/stderr.txt" | head -5 | sed 's/^/  /' || true
  fi
done
echo "monkey: $runs scripts, frames VGA ${frames[v]} EGA ${frames[e]} CGA ${frames[c]}," \
  "$((frames[v] + frames[e] + frames[c])) in all; $compared ended on the play screen with board" \
  "and scores compared; $failed failed"
[ "$failed" -eq 0 ]
