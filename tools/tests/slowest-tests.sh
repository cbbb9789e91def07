#!/usr/bin/env bash
# The slowest tests of the last ctest run in a build folder, slowest first, with their times:
#   slowest-tests.sh <build folder> [how many, 10 unless told]
# Read from ctest's own log of the run (Testing/Temporary/LastTest.log), which names each test
# with the time it took, however many ran at once. Prints nothing when there is no log.
log="$1/Testing/Temporary/LastTest.log"
count="${2:-10}"
[ -r "$log" ] || exit 0
echo "The $count slowest tests:"
awk '/^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; next }
     /^Test time = / && name != "" { printf "%10.2f s  %s\n", $4, name; name = "" }' "$log" |
  sort -rn | head -n "$count"
