#!/usr/bin/env bash
# Writes the simulator's golden transcripts to standard output: for each run below, a line
# "run OPTIONS" and then everything the simulator printed for those options, with the timing fields
# of its summary line left out. The runs cover both layouts, several alphabets and board layouts,
# extras on and off, every pair of computer levels and several seeds.
#
#   tests/ai/data/make_simulator_golden.sh path/to/dodevoz-sim > tests/ai/data/simulator_golden.txt
set -euo pipefail
sim=${1:?usage: make_simulator_golden.sh DODEVOZ_SIM}

emit() {
  echo "run $1"
  # shellcheck disable=SC2086
  "$sim" $1 --jobs 1 2>/dev/null | sed -E 's/ seconds [0-9.]+ games_per_second [0-9.]+$//'
}

# The default options, both layouts.
emit "--seed 1 --games 20 --transcript"
emit "--seed 1 --games 20 --big 0 --transcript"

layouts=(0 3 5 6 9 10 12 15)
alphabets=(5 8 13 17 21 26)
run=0
for big in 1 0; do
  for iq in "1 1" "1 2" "2 1" "2 2"; do
    set -- $iq
    for k in 0 1 2 3; do
      layout=${layouts[$(( (run * 5 + 3) % ${#layouts[@]} ))]}
      alphabet=${alphabets[$(( (run * 7 + run / 6) % ${#alphabets[@]} ))]}
      extras=$(( (run + run / 4) % 2 ))
      seed=$(( (run * 7919 + k * 104729) % 65536 ))
      # One run wraps the seed past 65535 back to 0.
      if [ "$run" -eq 5 ]; then seed=65530; fi
      emit "--seed $seed --games 10 --big $big --layout $layout --alphabet $alphabet --extras $extras --iq-left $1 --iq-right $2 --transcript"
      run=$((run + 1))
    done
  done
done
