#!/usr/bin/env bash
# A sponsorship receipt typed from the keyboard alone on an Arabic layout, as the demo's
# home user: the receipt number and the amount in Arabic-Indic digits, the sponsor found by
# typing his name in Arabic and picked with Down and Enter, saved with Alt+ح.
#   tools/keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/keyboard-walkthrough}
bin=build/${2:-test}/bin/keyboard_walkthrough
[ -x "$bin" ] || { echo "build first: $bin is missing" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/done "$out"/*.png
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME=$data ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  bin=$1 out=$2
  setxkbmap ara
  echo "layout: $(setxkbmap -query | grep layout)" > "$out/keys.txt"
  "$bin" "$out" > "$out/session.txt" 2>&1 &
  p=$!
  for i in $(seq 1 240); do grep -q "^ready" "$out/session.txt" && break; kill -0 $p 2>/dev/null || exit 1; sleep 0.5; done
  k() { echo "key $*" >> "$out/keys.txt"; xdotool key --delay 120 "$@"; sleep 0.5; }
  t() { echo "type $1" >> "$out/keys.txt"; xdotool type --delay 120 "$1"; sleep 0.8; }
  shot() { sleep 0.5; import -window root "$out/$1.png"; }
  shot 1-opened
  # The kind: back from the number box to the option pair, then "كفالة".
  k shift+Tab
  k Left
  k Right
  shot 2-kind
  k Tab
  t "٠٠٠١٠٦"
  k Tab
  k Tab
  t "ممدوح"
  shot 3-sponsor-list
  k Down
  k Return
  t "٣٠٠"
  shot 4-amount
  k Tab
  k Tab
  k Down
  k Tab k Tab k Tab k Tab
  k Down
  shot 5-before-save
  k alt+Arabic_hah
  shot 6-after-save
  touch "$out/done"
  wait $p
' bash "$bin" "$out"
cat "$out/session.txt"
