#!/usr/bin/env bash
# The store keeper's in-kind receipt typed from the keyboard alone on an Arabic layout, as the
# demo's administrator: "مل" on the line's main item, Tab to the sub-item's list and "ب", Tab
# to the quantity and "٣", Tab to the condition and its two words "مستعمل جديد"; Tab on to "+"
# and Space there for a second line typed the same way ("ج" its condition), and Alt+ح saves.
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
  # The condition in its two words.
  k Arabic_meem Arabic_seen Arabic_teh Arabic_ain Arabic_meem Arabic_lam space Arabic_jeem Arabic_dal Arabic_yeh Arabic_dal
  shot 7-condition-typed
  # Tab past the line's last cell reaches "+"; Space there starts the second line, the
  # cursor in its main item.
  k Tab
  shot 8-plus-reached
  k space
  shot 9-second-line-started
  k Arabic_meem Arabic_lam
  k Tab
  k Arabic_beh
  k Tab
  k Arabic_2
  k Tab
  k Arabic_jeem
  k Tab
  shot 10-second-line-done
  k alt+Arabic_hah
  shot 11-saved
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session stuffincome_keyboard_walkthrough build/stuffincome-keyboard-walkthrough "$@"
