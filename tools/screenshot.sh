#!/usr/bin/env bash
# Pictures of the program on a virtual 1366x768 display.
#   tools/screenshot.sh [output.png] [build kind: release|test]
#       the program's first window (the splash, then the login)
#   tools/screenshot.sh --all [build kind: release|test] [window ...]
#       every registered window (or the ones named), opened in the main window as user 1
#       sees it on the demo database, saved as build/screens/<window>.png
# Needs xvfb and imagemagick (apt-get install xvfb xauth imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
screen="-screen 0 1366x768x24"
if [ "${1:-}" = "--all" ]; then
  shift
  kind=${1:-release}
  [ $# -gt 0 ] && shift
  bin=build/$kind/bin/FenvaroScreens
  [ -x "$bin" ] || { echo "build first: $bin is missing" >&2; exit 1; }
  mkdir -p build/screens
  ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "$screen" "$bin" build/screens "$@"
  exit
fi
out=${1:-shot.png}
bin=build/${2:-release}/bin/Fenvaro
[ -x "$bin" ] || { echo "build first: $bin is missing" >&2; exit 1; }
ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "$screen" \
  sh -c "\"$bin\" & p=\$!; sleep 5; import -window root \"$out\"; kill \$p"
echo "$out"
