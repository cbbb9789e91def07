#!/usr/bin/env bash
# Takes a picture of the program's first window on a virtual display:
#   tools/screenshot.sh [output.png] [build kind: release|test]
# Needs xvfb and imagemagick (apt-get install xvfb imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-shot.png}
bin=build/${2:-release}/bin/Fenvaro
[ -x "$bin" ] || { echo "build first: $bin is missing" >&2; exit 1; }
ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x800x24" \
  sh -c "\"$bin\" & p=\$!; sleep 5; import -window root \"$out\"; kill \$p"
echo "$out"
