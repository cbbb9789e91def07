#!/usr/bin/env bash
# The administrator's rights screen and a journal entry of three lines from the keyboard alone
# on an Arabic layout: user 1 logs in through the login window (the home, his name and his
# password, Enter moving on), opens "المستخدمين" › "صلاحيات المستخدمين" from the menu bar (F10),
# names دار الامل and سعاد by their first letters, Tab to the options (on "مخصص"), Right and
# Right over "إلغاء كل الصلاحيات" to "كل الصلاحيات" (the keyboard moves, no right changes),
# Alt+ح saves her rights as shown, Esc closes; the session's log reads her stored rights back.
# Then "التعاملات اليومية" › "إدخال قيد يومية": the kind "مصروفات" by its first letter, the three
# lines (two expense accounts of the home debited, its custody 01020402 credited) typed by their
# codes in Arabic-Indic digits, Tab walking each line's cells, on from its last cell to "+"
# and Space there for the next line; after the third line Tab alone reaches "حفظ", Space saves.
#   tools/admin_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt, with the stored rows) go to the folder.
# Needs xvfb, xdotool, x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  waitwin "دخول المستخدمين"
  shot 01-login
  # دار الامل, مدير النظام, his password; Enter moves on and the last one logs in.
  k Arabic_dal Arabic_alef Arabic_ra space Arabic_alef Arabic_lam Arabic_alef
  k Return
  k Arabic_meem Arabic_dal
  k Return
  k a d m i n
  k Return
  # The notice of the program's latest changes greets a new workstation; Enter closes it.
  waitwin "أخر التعديلات"
  k Return
  waitlog "signed in"
  shot 02-main-window
  # المستخدمين, the ninth title; End to its last entry, "صلاحيات المستخدمين".
  menu 8 End
  shot 03-users-menu
  k Return
  shot 04-rights-opened
  # The home and the user by their first letters; Tab to the options, on "مخصص".
  k Arabic_dal Arabic_alef Arabic_ra space Arabic_alef Arabic_lam Arabic_alef
  k Tab
  k Arabic_seen Arabic_ain
  k Tab
  shot 05-her-rights
  # Right twice: over "إلغاء كل الصلاحيات" to "كل الصلاحيات"; nothing is chosen on the way.
  k Right
  shot 06-on-clear
  k Right
  shot 07-on-all
  # Alt+ح stores her rights as the grid shows them; Enter closes the message, Esc the window.
  k alt+Arabic_hah
  shot 08-saved
  k Return
  k Escape
  shot 09-rights-closed
  # التعاملات اليومية, the seventh title; its first entry opens the journal entry.
  menu 6
  shot 10-daily-menu
  k Return
  shot 11-journal-opened
  # Shift+Tab twice back from the number to the kind of entry, "م" for "مصروفات"; Tab walks on
  # past the date and the number to the first line's code.
  k shift+Tab shift+Tab
  k Arabic_meem
  k Tab Tab Tab
  shot 12-first-code
  # Line 1: أغذية دار الامل 05020101, debit 100, a note; Tab from the note reaches "+".
  k Arabic_0 Arabic_5 Arabic_0 Arabic_2 Arabic_0 Arabic_1 Arabic_0 Arabic_1
  k Tab Tab
  k Arabic_1 Arabic_0 Arabic_0
  k Tab Tab
  k Arabic_khah Arabic_beh Arabic_zain
  k Tab
  shot 13-first-line-on-plus
  # Line 2: كهرباء ومياه دار الامل 05020102, debit 50.
  k space
  k Arabic_0 Arabic_5 Arabic_0 Arabic_2 Arabic_0 Arabic_1 Arabic_0 Arabic_2
  k Tab Tab
  k Arabic_5 Arabic_0
  k Tab Tab
  k Arabic_meem Arabic_yeh Arabic_alef Arabic_heh
  k Tab
  # Line 3: the home's custody 01020402, credit 150.
  k space
  k Arabic_0 Arabic_1 Arabic_0 Arabic_2 Arabic_0 Arabic_4 Arabic_0 Arabic_2
  k Tab Tab Tab
  k Arabic_1 Arabic_5 Arabic_0
  k Tab
  k Arabic_seen Arabic_dal Arabic_alef Arabic_dal
  shot 14-three-lines
  # Tab alone from the third line's note: "+", "x", then "حفظ" (the buttons before it wait
  # while an entry is typed).
  k Tab
  shot 15-on-plus
  k Tab
  shot 16-on-delete-line
  k Tab
  shot 17-on-save
  k space
  shot 18-saved
  k Return
  shot 19-next-entry
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session clerk_keyboard_walkthrough build/admin-keyboard-walkthrough "$@"
