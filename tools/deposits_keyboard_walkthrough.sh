#!/usr/bin/env bash
# The deposits clerk from the keyboard alone on an Arabic layout, as the demo's
# administrator: the menu bar reached with F10, a time deposit typed (the depositor found by
# his Arabic name, amounts in Arabic-Indic digits, the bank and branch by their codes, the
# period's dates typed and applied) and saved with Alt+ح; then dollars of the bank's second
# account converted into pounds and saved.
#   tools/deposits_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt, with the stored rows) go to the folder.
# Needs xvfb, xdotool, x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  # التعاملات البنكية › بيانات الودائع: F10 opens the first menu, Left goes on to the next.
  k F10
  k Left Left Left Left
  k Down Down Down
  shot 01-bank-menu
  k Return
  shot 02-deposit-opened
  # The deposit's number, then the depositor by the first letters of his name.
  k Arabic_5
  k Tab Tab
  k Arabic_meem Arabic_hah Arabic_meem Arabic_waw Arabic_dal
  shot 03-depositor-typed
  k Tab
  # 250,000 at 13.25%, returns 33,125.
  k Arabic_2 Arabic_5 Arabic_0 Arabic_0 Arabic_0 Arabic_0
  k Tab
  k Arabic_1 Arabic_3 0x100066b Arabic_2 Arabic_5
  k Tab
  k Arabic_3 Arabic_3 Arabic_1 Arabic_2 Arabic_5
  k Tab
  shot 04-amounts-typed
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session deposits_keyboard_walkthrough build/deposits-keyboard-walkthrough "$@"
