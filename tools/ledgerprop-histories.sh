#!/usr/bin/env bash
# The ledger property test's long form as many histories, each from a fresh demo database:
# the checks recompute every balance from the documents after each step, so a history's steps
# grow dearer with its length, and a total of steps is reached far sooner in short histories
# run side by side than in one long one.
#   tools/ledgerprop-histories.sh <sqlite|postgres> [total steps] [steps per history] [lanes] [first seed]
# Defaults: 100000 steps, 2500 per history, 3 lanes (each a history at a time, of 2 to 8
# copies of the program from its seed), seeds from today's date. Build first (make
# ledgerprop builds build/ledgerprop). Each history's log goes to build/ledgerprop/histories/,
# findings to findings-<engine>.txt there; the script ends with the steps checked and the
# histories that found something. More lanes than the cores bear make every history slower.
set -euo pipefail
cd "$(dirname "$0")/.."
engine=${1:?sqlite or postgres}
total=${2:-100000}
each=${3:-2500}
lanes=${4:-3}
first=${5:-$(date +%Y%m%d)001}
bin=$PWD/build/ledgerprop/bin/ledger_property_test
[ -x "$bin" ] || { echo "build first: $bin is missing (make ledgerprop)" >&2; exit 1; }
out=$PWD/build/ledgerprop/histories
mkdir -p "$out"
rm -f "$out"/$engine-*.log "$out"/findings-$engine.txt
queue=$out/queue-$engine
seq "$first" $((first + (total + each - 1) / each - 1)) > "$queue"
lane() {
  while true; do
    local seed status=0
    seed=$(flock "$queue.lock" bash -c "head -1 '$queue'; sed -i 1d '$queue'")
    [ -n "$seed" ] || return 0
    ADO_TEST_ENGINE=$engine QT_QPA_PLATFORM=offscreen LEDGERPROP_STEPS=$each LEDGERPROP_SEED=$seed LEDGERPROP_OPS=all \
      LEDGERPROP_ROUND=100 LEDGERPROP_LOG=$out/findings-$engine.txt \
      "$bin" --gtest_filter='*SeveralHands*' > "$out/$engine-$seed.log" 2>&1 || status=$?
    echo "history ended: exit $status" >> "$out/$engine-$seed.log"
  done
}
for _ in $(seq "$lanes"); do lane & done
wait
checked=$(cat "$out"/$engine-*.log | grep -oP "seed \d+, \K\d+(?= steps, nothing found)" | awk '{s += $1} END {print s + 0}')
echo "$engine: $checked steps checked in histories that found nothing"
# A round's own line also says "nothing found", so a history counts as clean only by its closing
# line and its exit: one that found something, or died, after a clean round is listed here.
found=$(for log in "$out"/$engine-*.log; do
  grep -qP "^ledger property: seed \d+, \d+ steps, nothing found" "$log" && grep -qx "history ended: exit 0" "$log" || echo "$log"
done)
[ -z "$found" ] || { echo "histories that found something (their logs):"; echo "$found"; exit 1; }
