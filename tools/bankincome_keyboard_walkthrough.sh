#!/usr/bin/env bash
# The bank income screen's donor picked from the keyboard alone on an Arabic layout, as the
# demo's administrator with 1,500 more donors: "نبيل" typed on the line's donor cell opens its
# list on the first donor so named, Tab leaves the cell with him, Alt+ح saves.
#   tools/bankincome_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  shot 1-line-without-donor
  # The first letter opens the cell's list; the letters typed together go on searching it.
  xdotool key --delay 100 Arabic_noon Arabic_beh Arabic_yeh Arabic_lam
  echo "key Arabic_noon Arabic_beh Arabic_yeh Arabic_lam" >> "$out/keys.txt"
  shot 2-donor-found
  k Tab
  shot 3-donor-chosen
  k alt+Arabic_hah
  shot 4-saved
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session bankincome_keyboard_walkthrough build/bankincome-keyboard-walkthrough "$@"
