#!/usr/bin/env bash
# A bank deposit chosen by names from the keyboard alone on an Arabic layout: the
# administrator logs in through the login window, opens "ايداعات البنوك" from the menu bar
# (F10), chooses the home by typing "دار الا" and the depositor by typing "سع" in their name
# lists, walks back with Shift+Tab past their empty code boxes to the date and on with Tab
# (the names stay), types the bank and branch by their codes, the amount in Arabic-Indic
# digits, and saves with Alt+ح.
#   tools/bankdeposit_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt, with the stored documents) go to the folder.
# Needs xvfb, xdotool, x11-xkb-utils and imagemagick.
set -euo pipefail
# The Tab counts of the walk, kept here, as the window's Tab order stands (it opens on the
# date): from the date to the home's name (past the home's code), from the home's name to the
# depositor's (past the homes' button and his code), back from the depositor's name to the
# date and on again; from the depositor's name to the bank's code (past his button and the
# notes), from the bank's name to the branch's code and from the branch's name to the account
# (each past a button), from the account to the amount (past its button).
TABS_DATE_TO_HOME=2
TABS_HOME_TO_DEPOSITOR=3
BACKTABS_DEPOSITOR_TO_DATE=5
TABS_DATE_TO_DEPOSITOR=5
TABS_DEPOSITOR_TO_BANK_CODE=3
TABS_BANK_TO_BRANCH_CODE=2
TABS_BRANCH_TO_ACCOUNT=2
TABS_ACCOUNT_TO_AMOUNT=2
export TABS_DATE_TO_HOME TABS_HOME_TO_DEPOSITOR BACKTABS_DEPOSITOR_TO_DATE TABS_DATE_TO_DEPOSITOR \
  TABS_DEPOSITOR_TO_BANK_CODE TABS_BANK_TO_BRANCH_CODE TABS_BRANCH_TO_ACCOUNT TABS_ACCOUNT_TO_AMOUNT
keys() {
  tabs() { local n=$1 key=${2:-Tab}; k $(printf "$key %.0s" $(seq "$n")); }
  waitwin "دخول المستخدمين"
  # الادارة الرئيسية, مدير النظام, his password; Enter moves on and the last one logs in.
  k Arabic_alef Arabic_lam Arabic_alef Arabic_dal Arabic_alef
  k Return
  k Arabic_meem Arabic_dal
  k Return
  k a d m i n
  shot 01-login-typed
  k Return
  waitlog "signed in"
  # التعاملات البنكية › ايداعات البنوك, the first entry of the fifth title.
  menu 4
  shot 02-bank-menu
  k Return
  shot 03-deposit-opened
  # The home and the depositor chosen by the first letters of their names.
  tabs "$TABS_DATE_TO_HOME"
  k Arabic_dal Arabic_alef Arabic_ra space Arabic_alef Arabic_lam Arabic_alef
  shot 04-home-typed
  tabs "$TABS_HOME_TO_DEPOSITOR"
  k Arabic_seen Arabic_ain
  shot 05-depositor-typed
  # Back to the date past the empty code boxes, and on again: the names stay.
  tabs "$BACKTABS_DEPOSITOR_TO_DATE" shift+Tab
  shot 06-back-at-the-date
  tabs "$TABS_DATE_TO_DEPOSITOR"
  shot 07-names-kept
  # The bank and the branch by their codes (a code typed whole takes the keyboard to its
  # name), the branch's account by Down.
  tabs "$TABS_DEPOSITOR_TO_BANK_CODE"
  k Arabic_1 Arabic_3 Arabic_0 Arabic_1 Arabic_0 Arabic_2
  tabs "$TABS_BANK_TO_BRANCH_CODE"
  k Arabic_1 Arabic_3 Arabic_0 Arabic_1 Arabic_0 Arabic_2 Arabic_0 Arabic_1
  tabs "$TABS_BRANCH_TO_ACCOUNT"
  k Down
  shot 08-bank-typed
  # 12,500 in Arabic-Indic digits, in pounds (the currency by its first letter).
  tabs "$TABS_ACCOUNT_TO_AMOUNT"
  k Arabic_1 Arabic_2 Arabic_5 Arabic_0 Arabic_0
  k Tab
  k Arabic_jeem
  shot 09-amount-typed
  k alt+Arabic_hah
  shot 10-saved
  k Return
  shot 11-after-save
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session clerk_keyboard_walkthrough build/bankdeposit-keyboard-walkthrough "$@"
