#!/usr/bin/env bash
# A conversion edited and deleted after its pounds were paid out, from the keyboard alone on
# an Arabic layout, as the demo's administrator: the conversion screen shows conversion 2
# (1,500.50 euros at 34.1); Alt+ت edits it, the rate becomes ١, Alt+ح saves and is refused,
# Enter closes the message and Alt+ج undoes; Alt+ذ deletes, the question is answered Yes
# and the delete is refused. The branch's balances are pictured before and after.
#   tools/spent_conversion_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  shot 2-conversion-shown
  k alt+Arabic_teh
  # Back from the buttons to the rate.
  k shift+Tab shift+Tab shift+Tab shift+Tab
  shot 3-editing-rate
  k Arabic_1
  shot 4-rate-1
  k alt+Arabic_hah
  shot 5-refused
  k Return
  shot 6-after-refusal
  k alt+Arabic_jeem
  shot 7-undone
  k alt+Arabic_thal
  shot 8-delete-asked
  # "لا" is the box's default: Tab to "نعم".
  k Tab
  shot 8b-yes-chosen
  k Return
  shot 9-delete-refused
  k Return
  shot 10-after-delete-refusal
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session spent_conversion_walkthrough build/spent-conversion-walkthrough "$@"
