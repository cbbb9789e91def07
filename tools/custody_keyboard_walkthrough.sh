#!/usr/bin/env bash
# A home's custody clerk from the keyboard alone on an Arabic layout, as the demo's home user
# of دار الامل: the menu bar reached with F10, the custody cheque the home received typed and
# saved, then a spending permission with its line (secretariat found by its Arabic letters,
# dates typed, amounts in Arabic-Indic digits, the expense account chosen in its list)
# and a second line (Tab from the first line's last cell goes on to "+", Space there starts
# the new line, its expense account found by typing "اغ" for "أغذية"), saved with Alt+ح;
# then the permission brought back by its search (Alt+ب, its number, Alt+ع, Alt+خ: the
# keyboard back on the permission). Alt+ق would take it to the journal, but the demo's home
# user holds no right to add a journal entry: she is told so once and no journal opens. The
# administration journalises: "خروج مؤقت" (F10, the first title, End, Up), the sign-in
# dialog answered from the keyboard as the administrator under دار الامل, the permission
# brought back the same way and Alt+ق: the entry opens with the expense accounts' debits,
# the home's custody 01020402 is credited on a line typed from the keyboard, and Alt+ح saves.
#   tools/custody_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt, with the stored rows) go to the folder.
# Needs xvfb, xdotool, x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  # الخزينة › شيكات العهدة, the first entry of the third title.
  menu 2
  shot 01-treasury-menu
  k Return
  shot 02-cheque-opened
  # The receiver (the home's financial manager) by his first letters, the bank and branch by theirs.
  k Arabic_tah Arabic_alef
  k Tab
  k Arabic_beh Arabic_noon Arabic_kaf
  k Tab
  k Arabic_alef Arabic_lam Arabic_feh
  k Tab
  # The cheque's number and value in Arabic-Indic digits, its date typed.
  k Arabic_9 Arabic_0 Arabic_0 Arabic_2 Arabic_1
  k Tab
  k Arabic_3 Arabic_0 Arabic_0 Arabic_0
  k Tab
  k Arabic_2 Arabic_0 Arabic_2 Arabic_6 Arabic_0 Arabic_9 Arabic_0 Arabic_1
  k Tab
  shot 03-cheque-date
  # The governorate takes no keys; the notes in Arabic words.
  k Tab
  k Arabic_meem Arabic_sad Arabic_ra Arabic_waw Arabic_feh Arabic_alef Arabic_teh space Arabic_seen Arabic_beh Arabic_teh Arabic_meem Arabic_beh Arabic_ra
  shot 04-cheque-typed
  k alt+Arabic_hah
  shot 05-cheque-saved
  k Escape
  # المصروفات › اذن مصروفات.
  menu 5
  shot 06-spending-menu
  k Return
  shot 07-permission-opened
  # The committee's number; the secretary by her first letters; the governorate takes no
  # keys; the date typed day, month, year; the recipient.
  k Arabic_3
  k Tab
  k Arabic_alef Arabic_yeh
  k Tab
  k Tab
  k Arabic_1 Arabic_0 Arabic_0 Arabic_9 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  k Tab
  k Arabic_lam Arabic_jeem Arabic_noon Arabic_tehmarbuta space Arabic_alef Arabic_lam Arabic_meem Arabic_sheen Arabic_teh Arabic_ra Arabic_yeh Arabic_alef Arabic_teh
  shot 08-header-typed
  k Tab
  shot 09-into-lines
  # The first line: its permission number, value, expense account (Down picks the first
  # of the home's accounts in the cell's list), date, recipient and statement.
  k Arabic_3 Arabic_0 Arabic_1
  k Tab
  k Arabic_1 Arabic_2 Arabic_5 Arabic_0 0x100066b Arabic_5
  k Tab
  k Down
  shot 10-expense-account
  k Tab
  k Arabic_0 Arabic_8 Arabic_0 Arabic_9 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  shot 11-line-date
  k Tab
  k Arabic_seen Arabic_waw Arabic_qaf space Arabic_alef Arabic_lam Arabic_jeem Arabic_meem Arabic_lam Arabic_tehmarbuta
  k Tab
  k Arabic_khah Arabic_dad Arabic_ra Arabic_waw Arabic_alef Arabic_teh
  shot 12-first-line
  # Tab from the last cell leaves the lines for "+"; Space adds the second line and puts the
  # cursor in its permission number.
  k Tab
  shot 13-plus-reached
  k space
  shot 14-second-line-started
  k Arabic_3 Arabic_0 Arabic_2
  k Tab
  k Arabic_8 Arabic_0 Arabic_0
  k Tab
  # The expense account by its first letters, typed without the hamza.
  k Arabic_alef Arabic_ghain
  shot 15-account-typed
  k Tab
  k Arabic_1 Arabic_0 Arabic_0 Arabic_9 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  k Tab
  k Arabic_meem Arabic_hah Arabic_lam space Arabic_alef Arabic_lam Arabic_khah Arabic_dad Arabic_ra Arabic_waw Arabic_alef Arabic_teh
  k Tab
  k Arabic_alef Arabic_ra Arabic_zain
  shot 16-second-line
  k alt+Arabic_hah
  shot 17-permission-saved
  # The saved permission brought back: Alt+ر leaves the new one, Alt+ب opens the search,
  # the committee's number ٣ and Alt+ب find it, Alt+ع shows it, Alt+خ closes the search.
  k alt+Arabic_ra
  k alt+Arabic_beh
  k Arabic_3
  k alt+Arabic_beh
  shot 18-search-found
  k alt+Arabic_ain
  k alt+Arabic_khah
  shot 19-permission-shown
  # The clerk may not add a journal entry: Alt+ق tells her so, once, and opens nothing.
  k alt+Arabic_qaf
  shot 20-journal-refused
  # "خروج مؤقت": the administrator signs in under دار الامل, his password typed as it is.
  menu 0 End Up
  shot 21-sign-out-menu
  k Return
  shot 22-sign-in-dialog
  k Arabic_dal Arabic_alef Arabic_ra space Arabic_alef Arabic_lam Arabic_alef
  k Tab
  k Arabic_meem Arabic_dal
  k Tab
  k a d m i n
  shot 23-sign-in-typed
  k Return
  shot 24-signed-in
  # The permission again, as the administrator sees it: the menu opens a new one, Alt+ر
  # leaves it, then the search, where he names the home (he works for every home) before
  # the number.
  menu 5
  k Return
  k alt+Arabic_ra
  k alt+Arabic_beh
  k Arabic_dal Arabic_alef Arabic_ra space Arabic_alef Arabic_lam Arabic_alef
  k Tab
  k Arabic_3
  k alt+Arabic_beh
  shot 25-search-found
  k alt+Arabic_ain
  k alt+Arabic_khah
  shot 26-permission-shown
  # The permission into the journal: Alt+ق ("قيد") opens the entry with the expense accounts'
  # debits and the keyboard on its number; Shift+Tab twice back to the kind of entry, "م"
  # for "مصروفات"; Tab walks past the date and the number to its lines, Down past the last
  # line adds the credit line, the home's custody by its code in Arabic-Indic digits, its
  # value in the credit cell; Alt+ح saves.
  k alt+Arabic_qaf
  shot 27-journal-opened
  k shift+Tab shift+Tab
  k Arabic_meem
  shot 28-entry-kind
  k Tab Tab Tab Tab Tab
  shot 29-journal-lines
  k Down
  shot 30-credit-line
  k Arabic_0 Arabic_1 Arabic_0 Arabic_2 Arabic_0 Arabic_4 Arabic_0 Arabic_2
  k Tab
  shot 31-custody-found
  k Tab Tab
  k Arabic_2 Arabic_0 Arabic_5 Arabic_0 0x100066b Arabic_5
  k Tab
  shot 32-credit-typed
  k alt+Arabic_hah
  shot 33-journal-saved
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session home_custody_keyboard_walkthrough build/custody-keyboard-walkthrough "$@"
