#!/usr/bin/env bash
# The store keeper's in-kind receipt line typed from the keyboard alone on an Arabic layout, as
# the demo's administrator: "مل" on the line's main item, Tab to the sub-item's list and "ب",
# Tab to the quantity and "٣", Tab to the condition and "ج", Tab on, and Alt+ح saves.
#   tools/stuffincome_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  shot 2-in-the-grid
  k Arabic_meem Arabic_lam
  shot 3-main-item-typed
  k Tab
  shot 4-sub-item-list
  k Arabic_beh
  shot 5-sub-item-typed
  k Tab
  k Arabic_3
  shot 6-quantity-typed
  k Tab
  k Arabic_jeem
  k Tab
  shot 7-line-done
  k alt+Arabic_hah
  shot 8-saved
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session stuffincome_keyboard_walkthrough build/stuffincome-keyboard-walkthrough "$@"
