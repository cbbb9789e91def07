#!/usr/bin/env bash
# A transfer voucher edited after the other home took it in, from the keyboard alone on an
# Arabic layout, as the demo's administrator: دار الامل's transfer of 10 children's clothes to
# دار الرحمة, whose permit took them in, is shown on the store issue voucher; Alt+ت edits it,
# the line's quantity becomes ٢, Alt+ح saves and is refused with its message, Enter closes
# the message and Alt+ج undoes. Both homes' stock windows are pictured before and after.
#   tools/transfer_taken_in_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  shot 2-transfer-shown
  k alt+Arabic_teh
  # From the buttons back to the line, then along it to the quantity.
  k shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
  k Tab Tab Tab Tab
  shot 3-editing-quantity
  k Arabic_2
  shot 4-quantity-typed
  k Tab
  shot 5-quantity-2
  k alt+Arabic_hah
  shot 6-refused
  k Return
  shot 7-after-refusal
  k alt+Arabic_jeem
  shot 8-undone
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session transfer_taken_in_walkthrough build/transfer-taken-in-walkthrough "$@"
