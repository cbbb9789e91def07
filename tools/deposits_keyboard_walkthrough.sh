#!/usr/bin/env bash
# The deposits clerk from the keyboard alone on an Arabic layout, as the demo's
# administrator: the menu bar reached with F10, a time deposit typed (the depositor found by
# his Arabic name, amounts in Arabic-Indic digits, the bank and branch by their codes, the
# period's dates typed and applied) and saved with Alt+ح; then a conversion of dollars of
# the bank's second account into pounds, begun with Alt+ج and saved with Alt+ح, its window
# closed with Ctrl+F4; last a report's request window (التقارير › تقارير البيانات الأساسية)
# closed with Esc, and once more with Ctrl+F4.
#   tools/deposits_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt, with the stored rows) go to the folder.
# Needs xvfb, xdotool, x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  # التعاملات البنكية › بيانات الودائع, the third entry of the fifth title.
  menu 4 Down Down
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
  # The returns are added to the deposit; the bank and branch by their codes (each code
  # typed whole takes the cursor to its name), the branch's one account by Down.
  k space
  k Tab
  k Arabic_1 Arabic_3 Arabic_0 Arabic_1 Arabic_0 Arabic_2
  k Tab
  k Arabic_1 Arabic_3 Arabic_0 Arabic_1 Arabic_0 Arabic_2 Arabic_0 Arabic_1
  k Tab
  k Down
  shot 05-bank-typed
  # The period: start and end typed day, month, year; Tab to "تطبيق" and Space applies it.
  k Tab
  k Arabic_0 Arabic_1 Arabic_0 Arabic_1 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  k Tab
  k Arabic_3 Arabic_1 Arabic_1 Arabic_2 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  k Tab
  shot 06-period-typed
  k space
  shot 07-period-applied
  k alt+Arabic_hah
  shot 08-deposit-saved
  k Escape
  # التعاملات البنكية › تحويل عملة أرصدة البنوك; Alt+ج begins a new conversion.
  menu 4 Down Down Down
  k Return
  shot 09-conversion-opened
  k alt+Arabic_jeem
  # Its number as proposed, the date as it stands, the bank and branch by their codes, the
  # second account by Down twice, dollars by their first letters.
  k Tab Tab
  k Arabic_1 Arabic_3 Arabic_0 Arabic_1 Arabic_0 Arabic_1
  k Tab Tab
  k Arabic_1 Arabic_3 Arabic_0 Arabic_1 Arabic_0 Arabic_1 Arabic_0 Arabic_1
  k Tab Tab
  k Down Down
  k Tab
  k Arabic_dal Arabic_waw
  k Tab
  shot 10-dollars-chosen
  # 1,200 dollars at 30.85, and a note.
  k Arabic_1 Arabic_2 Arabic_0 Arabic_0
  k Tab
  k Arabic_3 Arabic_0 0x100066b Arabic_8 Arabic_5
  k Tab
  k Arabic_teh Arabic_hah Arabic_waw Arabic_yeh Arabic_lam space Arabic_dal Arabic_waw Arabic_lam Arabic_alef Arabic_ra Arabic_alef Arabic_teh
  shot 11-conversion-typed
  k alt+Arabic_hah
  shot 12-conversion-saved
  k ctrl+F4
  shot 13-conversion-closed
  # التقارير › تقارير البيانات الأساسية: the request window, closed by Esc, then by Ctrl+F4.
  menu 7
  shot 14-reports-menu
  k Return
  shot 14-request-opened
  k Escape
  shot 15-request-closed-by-esc
  menu 7
  k Return
  k ctrl+F4
  shot 16-request-closed-by-ctrl-f4
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session deposits_keyboard_walkthrough build/deposits-keyboard-walkthrough "$@"
