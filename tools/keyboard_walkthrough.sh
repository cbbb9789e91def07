#!/usr/bin/env bash
# A sponsorship receipt typed from the keyboard alone on an Arabic layout, as the demo's
# home user: the receipt number and the amount in Arabic-Indic digits, the sponsor found by
# typing his name in Arabic and picked with Down and Enter, saved with Alt+ح.
#   tools/keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  shot 1-opened
  # The kind: back from the number box past the date to the option pair, Down to "كفالة",
  # and on past the date to the number again.
  k shift+Tab shift+Tab
  k Down
  k space
  k Tab Tab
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
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session keyboard_walkthrough build/keyboard-walkthrough "$@"
