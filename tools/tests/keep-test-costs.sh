#!/usr/bin/env bash
# Keeps the times of a whole ctest run (its cost file) as the times a new test build starts
# from (tools/tests/test-costs.txt), so that ctest starts the longest tests first there too.
#   tools/tests/keep-test-costs.sh [build folder, default build/test]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
costs="${1:-$here/build/test}/Testing/Temporary/CTestCostData.txt"
[ -f "$costs" ] || { echo "no ctest run in ${1:-build/test} yet" >&2; exit 1; }
# One run of each test with its time (tenths of a second); which tests failed is not kept.
# A test's name may hold spaces of its own: only the last two fields are cut off.
awk '/^---/ { exit } match($0, / [0-9]+ [0-9.e+-]+$/) { printf "%s 1 %.1f\n", substr($0, 1, RSTART - 1), $NF }' "$costs" \
  > "$here/tools/tests/test-costs.txt"
echo "kept the times of $(wc -l < "$here/tools/tests/test-costs.txt") tests"
