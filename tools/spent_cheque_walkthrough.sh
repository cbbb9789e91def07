#!/usr/bin/env bash
# A home's cheque edited after its committee spent against it, from the keyboard alone on an
# Arabic layout, as the home user of دار الامل: the cheques screen shows cheque 80012 of
# 10,000, found by its search; its value becomes ١٠٠ and Alt+ح saves and is refused, Enter
# closes the message; the value is put back, the date moved into 2025, and that save is
# refused too. The home's custody settlement of 2026 is pictured before and after.
#   tools/spent_cheque_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  shot 3-cheque-shown
  k End shift+Home
  k Arabic_1 Arabic_0 Arabic_0
  shot 4-value-lowered
  k alt+Arabic_hah
  shot 5-value-refused
  k Return
  shot 6-after-value-refusal
  # The value back as it was, and the date (its year first) into 2025.
  k End shift+Home
  k Arabic_1 Arabic_0 Arabic_0 Arabic_0 Arabic_0
  k Tab
  k Arabic_2 Arabic_0 Arabic_2 Arabic_5
  shot 7-date-moved
  k alt+Arabic_hah
  shot 8-date-refused
  k Return
  shot 8b-after-date-refusal
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session spent_cheque_walkthrough build/spent-cheque-walkthrough "$@"
