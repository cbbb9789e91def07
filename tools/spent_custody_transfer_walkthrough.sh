#!/usr/bin/env bash
# A transfer between safes edited after its receiver spent from it, from the keyboard alone on
# an Arabic layout, as the demo's administrator: the transfer screen shows the transfer of
# 3,000 to دار الامل, which spent 2,500 of it; Alt+ت edits it, the value becomes ١٠٠٠, Alt+ح
# saves and is refused with its message, Enter closes the message. Both custodies are printed
# in the log before and after.
#   tools/spent_custody_transfer_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  shot 2-transfer-shown
  k alt+Arabic_teh
  # From the buttons on through the fields to the value.
  k Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
  k Arabic_1 Arabic_0 Arabic_0 Arabic_0
  shot 3-value-lowered
  k alt+Arabic_hah
  shot 4-refused
  k Return
  shot 5-after-refusal
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session spent_custody_transfer_walkthrough build/spent-custody-transfer-walkthrough "$@"
