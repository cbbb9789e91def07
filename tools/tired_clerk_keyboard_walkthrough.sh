#!/usr/bin/env bash
# A tired clerk from the keyboard alone on an Arabic layout: user 1 logs in through the login
# window, opens "ايصال استلام التبرع العينى" from the menu bar (F10) and types the receipt's
# number; Esc asks to save the changes and the clerk, still in her word, types "مل" and a space
# on: nothing answers the question, the receipt stays; Esc on the question (إلغاء) gives the
# receipt back. Shift+Tab from the home lands on the date's year: 31/12/2026 typed in
# Arabic-Indic digits is read whole as day, month and year; 31/02/2026 is refused with a word,
# the date unchanged; Alt+ل on the save question then closes the receipt unsaved. In
# "المتبرعين" a new donor's name is typed, Tab walks to الملاحظات (a box of 500), and a note of
# 600 characters copied from a letter is pasted there: the box takes 500 and says so; Esc with
# Alt+ل closes the donor unsaved.
#   tools/tired_clerk_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt, with what was stored) go to the folder.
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
  waitlog "signed in"
  shot 02-main-window
  # الإيرادات, the second title; its second entry "ايرادات عينية" opens with Enter on the
  # receipt, which Enter opens, new, the keyboard in its number.
  menu 1 Down Return
  shot 03-inkind-menu
  k Return
  shot 04-receipt-opened
  k Arabic_4 Arabic_2
  shot 05-number-typed
  # Esc in the middle of the work asks; the clerk types on as if still in her word.
  k Escape
  shot 06-save-asked
  k Arabic_meem Arabic_lam space Arabic_noon
  shot 07-typed-on-the-question
  # Esc on the question is إلغاء: the receipt stays as it was.
  k Escape
  shot 08-back-in-the-receipt
  # Tab to the date, Tab to the home, Shift+Tab back lands on the date's year.
  k Tab Tab
  k shift+Tab
  shot 09-back-on-the-date
  k Arabic_3 Arabic_1 Arabic_1 Arabic_2 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  shot 10-date-typed
  # A day February has not: refused with a word, the date as before.
  k Arabic_3 Arabic_1 Arabic_0 Arabic_2
  shot 11-date-half-typed
  k Arabic_2 Arabic_0 Arabic_2 Arabic_6
  shot 12-date-refused
  k Return
  shot 13-date-kept
  # Esc asks again; Alt+ل answers لا: the receipt closes unsaved.
  k Escape
  shot 14-save-asked-again
  k alt+Arabic_lam
  shot 15-receipt-closed
  # بيانات أساسية, the first title; its sixth entry "المتبرعين" opens a new donor, the
  # keyboard in the name.
  menu 0 Down Down Down Down Down
  shot 16-basic-menu
  k Return
  shot 17-donor-opened
  k Arabic_teh Arabic_jeem Arabic_ra Arabic_beh Arabic_tehmarbuta
  # Tab on to the notes, past the address and the phones.
  k Tab Tab Tab Tab Tab Tab Tab Tab
  shot 18-on-the-notes
  # The clerk copies a note of 600 characters from a letter (the program puts it on the
  # clipboard: the lists passed on the way empty the clipboard as their focus comes) and
  # pastes it with Ctrl and the V key (ر on the Arabic layout) into a box of 500.
  touch "$out/copy-note-600"
  waitlog "on the clipboard"
  k ctrl+Arabic_ra
  shot 19-note-pasted
  k Return
  shot 20-note-cut
  k Escape
  shot 21-donor-save-asked
  k alt+Arabic_lam
  shot 22-donor-closed
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session clerk_keyboard_walkthrough build/tired-clerk-keyboard-walkthrough "$@"
