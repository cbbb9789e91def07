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
XDG_DATA_HOME=$data ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-noreset -screen 0 1366x768x24" bash -c '
  bin=$1 out=$2
  setxkbmap ara || true
  echo "$(setxkbmap -query | grep layout)" > "$out/keys.txt"
  "$bin" "$out" > "$out/session.txt" 2>&1 &
  p=$!
  for i in $(seq 1 240); do grep -q "^ready" "$out/session.txt" && break; kill -0 $p 2>/dev/null || exit 1; sleep 0.5; done
  # Keys by their Arabic keysyms: the X server sends each as the key that types it (when
  # the Arabic layout did not load, on a key it lends for the moment), so the program gets
  # what an Arabic keyboard gives: the letter, its code point, no Latin key.
  k() { echo "key $*" >> "$out/keys.txt"; xdotool key --delay 150 "$@"; sleep 0.5; }
  shot() { sleep 0.5; import -window root "$out/$1.png"; }
  shot 1-opened
  # The kind: back from the number box to the option pair, then "كفالة".
  k shift+Tab
  k space
  k Tab
  # The receipt number in Arabic-Indic digits; Tab fills the book.
  k Arabic_0 Arabic_0 Arabic_0 Arabic_1 Arabic_0 Arabic_6
  k Tab
  k Tab
  # The sponsor: "ممدوح" typed in Arabic, Down into the list, Enter picks him.
  k Arabic_meem Arabic_meem Arabic_dal Arabic_waw Arabic_hah
  shot 2-sponsor-list
  k Down
  shot 3-sponsor-chosen
  k Return
  # The amount in Arabic-Indic digits with the Arabic decimal separator.
  k Arabic_3 Arabic_0 Arabic_0 0x100066b Arabic_5
  shot 4-amount
  # The sponsorship status, then the way of knowing.
  k Tab
  k Tab
  k Down
  for i in 1 2 3; do k Tab; done
  k Down
  shot 5-before-save
  # Alt and the access key of the save button.
  k alt+Arabic_hah
  shot 6-after-save
  touch "$out/done"
  wait $p
' bash "$bin" "$out"
cat "$out/keys.txt" "$out/session.txt"
