#!/usr/bin/env bash
# `make fuzz`: builds the drivers' fuzz targets with clang's libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for FUZZ_SECONDS (60 unless told), starting from
# the seed corpus in tools/fuzz/corpus/<target>. A finding is written to build/fuzz/findings;
# once its fault is fixed, copy it into tools/fuzz/corpus/<target>/ and `make test` replays it
# on every build. Without clang there is nothing to fuzz with, and nothing fails.
set -uo pipefail
JOBS=${1:-2}
LAUNCHER=${2:-}
EACH=${FUZZ_SECONDS:-60}
DIR=build/fuzz
TARGETS=(olap_stored_text xml_logon_values xml_query xml_data_file xml_schema_file)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ is not installed: nothing fuzzed"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DFENVARO_FUZZ=ON -DFENVARO_TESTS=OFF $LAUNCHER >/dev/null || exit 1
cmake --build "$DIR" -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}" || exit 1

mkdir -p "$DIR/findings"
status=0
for t in "${TARGETS[@]}"; do
  mkdir -p "$DIR/corpus/$t"
  printf '== %s (%ss) ' "$t" "$EACH"
  if ASAN_OPTIONS=detect_leaks=0 "$DIR/bin/fuzz_$t" -max_total_time="$EACH" -timeout=20 \
       -artifact_prefix="$DIR/findings/$t-" "$DIR/corpus/$t" "tools/fuzz/corpus/$t" \
       >"$DIR/$t.log" 2>&1; then
    grep -Eo 'Done [0-9]+ runs' "$DIR/$t.log" | tail -1
  else
    status=1
    echo "FINDING"
    tail -n 40 "$DIR/$t.log"
  fi
done
[ $status -eq 0 ] || echo "Findings are in $DIR/findings: keep each in tools/fuzz/corpus/<target>/ once fixed."
exit $status
