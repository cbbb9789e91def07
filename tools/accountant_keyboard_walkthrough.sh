#!/usr/bin/env bash
# The accountant's reports from the keyboard alone on an Arabic layout, as the demo's
# administrator: F10 and the arrows open "التقارير" › "تقارير الادارة المالية" › "تقرير حساب الاستاذ",
# the account 01020402 and the period are typed in Arabic-Indic digits, Alt+ع shows the
# statement and Esc closes it; then the trial balance and the account balances the same way,
# and the main window's list of windows ("النوافذ") between them.
#   tools/accountant_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  shot 1-main-window
  # "التقارير", the eighth title; End and Up to "تقارير الادارة المالية", Left into it, End and
  # Up twice to the statement.
  menu 7 End Up Up
  shot 2-reports-menu
  k Left
  k End Up Up
  shot 3-finance-menu
  k Return
  shot 4-statement-window
  # The account in Arabic-Indic digits; past "..." to the period's tick boxes and dates.
  k Tab
  k Arabic_0 Arabic_1 Arabic_0 Arabic_2 Arabic_0 Arabic_4 Arabic_0 Arabic_2
  k Tab
  k Tab
  k space
  k Tab
  k Arabic_0 Arabic_1 Arabic_0 Arabic_1 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  k Tab
  k space
  k Tab
  k Arabic_3 Arabic_0 Arabic_0 Arabic_6 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  shot 5-statement-asked
  # Alt and the first letter of "عرض ..." show the report; Esc closes it.
  k alt+Arabic_ain
  sleep 2
  shot 6-statement
  k Escape
  shot 7-statement-closed
  # The trial balance: the same menu, End and Up once.
  menu 7 End Up Up
  k Left
  k End Up
  k Return
  shot 8-trial-balance-window
  # The window opens on the first account box; Tab walks past the accounts and the tabs to
  # the From tick box: the half year, then Alt+ع.
  k Tab Tab Tab Tab Tab Tab
  k space
  k Tab
  k Arabic_0 Arabic_1 Arabic_0 Arabic_1 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  k Tab
  k space
  k Tab
  k Arabic_3 Arabic_0 Arabic_0 Arabic_6 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  shot 9-trial-balance-asked
  k alt+Arabic_ain
  sleep 2
  shot 10-trial-balance
  k Escape
  # The main window's list of windows: F10, then Right to the last menu, "النوافذ".
  k F10
  k Right
  k Down
  shot 11-window-list
  # Its first entry, the statement's window, comes to the front.
  k 1
  shot 12-statement-in-front
  # The account balances: the last entry of the same menu.
  menu 7 End Up Up
  k Left
  k End
  k Return
  shot 13-balances-window
  # Past the account box and "..." to the period, then Alt+ع; Esc closes the report.
  k Tab
  k Tab
  k Tab
  k space
  k Tab
  k Arabic_0 Arabic_1 Arabic_0 Arabic_4 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  k Tab
  k space
  k Tab
  k Arabic_3 Arabic_0 Arabic_0 Arabic_6 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  shot 14-balances-asked
  k alt+Arabic_ain
  sleep 2
  shot 15-balances
  k Escape
  shot 16-back-at-the-balances-window
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session accountant_keyboard_walkthrough build/accountant-keyboard-walkthrough "$@"
