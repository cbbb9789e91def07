#!/usr/bin/env bash
# What each failed test of the last ctest run in a build folder said of its failure, a few
# lines each, so that a long run's end names the check that failed and not only the test:
#   failed-tests.sh <build folder> [lines per test, 8 unless told]
# Read from ctest's own log of the run (Testing/Temporary/LastTest.log); the whole output of
# each failed test stands earlier in the run's output, where ctest printed it.
dir="$1/Testing/Temporary"
lines="${2:-8}"
[ -r "$dir/LastTestsFailed.log" ] && [ -r "$dir/LastTest.log" ] || exit 0
echo "What the failed tests said:"
cut -d: -f2- "$dir/LastTestsFailed.log" | while IFS= read -r name; do
  echo "  $name"
  awk -v name="$name" '
    /^[0-9]+\/[0-9]+ Test: / { t = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", t); inside = (t == name); next }
    inside && /^<end of output>/ { inside = 0 }
    inside && (/^FAIL: / || /: Failure$/ || /^\[  FAILED  \] [^0-9]/ || /^ *(Which is|Actual|Expected|Value of):? / || /Timeout|Exception|Sanitizer|terminate/) { print "    " $0 }' \
    "$dir/LastTest.log" | head -n "$lines"
done
