#!/usr/bin/env bash
# A spending permission beyond the home's custody, from the keyboard alone on an Arabic
# layout: the clerk of دار الامل logs in through the login window, opens "اذن مصروفات" from
# the menu bar (F10), types the permission with one line of 23,000 and saves with Alt+ح. The
# save is refused with the custody's balance and what it holds; Enter closes the message and
# the window takes the keyboard again: the line's value is lowered within the custody and
# Alt+ح saves.
#   tools/refused_permission_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt, with the stored documents) go to the folder.
# Needs xvfb, xdotool, x11-xkb-utils and imagemagick.
set -euo pipefail
# The Tab counts of the walk, kept here, as the window's Tab order stands (it opens on the
# committee's number): from the secretary to the date (past the governorate, which takes no
# keys for this home), and from the total, where the refusal leaves the keyboard, to the
# lines (the follow-up tick box is shut for a new permission).
TABS_SECRETARY_TO_DATE=2
TABS_TOTAL_TO_LINES=1
export TABS_SECRETARY_TO_DATE TABS_TOTAL_TO_LINES
keys() {
  tabs() { local n=$1 key=${2:-Tab}; k $(printf "$key %.0s" $(seq "$n")); }
  waitwin "دخول المستخدمين"
  # دار الامل, سعاد ابراهيم, her password; Enter moves on and the last one logs in.
  k Arabic_dal Arabic_alef Arabic_ra space Arabic_alef Arabic_lam Arabic_alef
  k Return
  k Arabic_seen Arabic_ain
  k Return
  k 1 2 3 4
  k Return
  waitlog "signed in"
  # المصروفات › اذن مصروفات, the first entry of the sixth title.
  menu 5
  shot 01-spending-menu
  k Return
  shot 02-permission-opened
  # The committee's number (a new permission takes the next number of its home's committee
  # as it is saved); the secretary by her first letters; the date typed day, month, year;
  # the recipient.
  k Arabic_4
  k Tab
  k Arabic_alef Arabic_yeh
  tabs "$TABS_SECRETARY_TO_DATE"
  k Arabic_1 Arabic_2 Arabic_0 Arabic_9 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  k Tab
  k Arabic_lam Arabic_jeem Arabic_noon Arabic_tehmarbuta space Arabic_alef Arabic_lam Arabic_meem Arabic_sheen Arabic_teh Arabic_ra Arabic_yeh Arabic_alef Arabic_teh
  k Tab
  # The line: its number, 23,000, the first of the home's expense accounts (Down), the date,
  # the recipient and the statement.
  k Arabic_4 Arabic_0 Arabic_1
  k Tab
  k Arabic_2 Arabic_3 Arabic_0 Arabic_0 Arabic_0
  k Tab
  k Down
  k Tab
  k Arabic_1 Arabic_2 Arabic_0 Arabic_9 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  k Tab
  k Arabic_seen Arabic_waw Arabic_qaf space Arabic_alef Arabic_lam Arabic_jeem Arabic_meem Arabic_lam Arabic_tehmarbuta
  k Tab
  k Arabic_khah Arabic_dad Arabic_ra Arabic_waw Arabic_alef Arabic_teh
  shot 03-permission-typed
  k alt+Arabic_hah
  shot 04-refused
  k Return
  shot 05-after-refusal
  # The window goes on: the message leaves the keyboard on the total; Tab goes on into the
  # lines, Home to the line's first cell and Tab to its value, lowered to 1,000.
  tabs "$TABS_TOTAL_TO_LINES"
  k Home
  k Tab
  k Arabic_1 Arabic_0 Arabic_0 Arabic_0
  k Tab
  shot 06-value-lowered
  k alt+Arabic_hah
  shot 07-saved
  k Return
  shot 08-after-save
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session clerk_keyboard_walkthrough build/refused-permission-keyboard-walkthrough "$@"
