#!/usr/bin/env bash
# A home's clerk's donation receipt from the keyboard alone on an Arabic layout: the clerk of
# دار الامل logs in through the login window (the home and her name by their first letters,
# Enter moving on), opens "ايرادات نقدية / كفالات" from the menu bar (F10), types the receipt's
# number, finds the donor by typing his name and picks him with Down and Enter, types the
# amount in Arabic-Indic digits, the aim, kind and class by their first letters, saves with Alt+ح (told to
# name how the donor knew the home, she does so on the box the message leaves her in; the
# receipt prints at once on the receipt printer, page1.png). The program's receipt printer check stays:
# the session's printer is named as the receipt printer is ("EPSON LQ-350 (reception)") and
# prints each page as a picture into the folder.
#   tools/receipt_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots, printed pages and the session's log (session.txt, with the stored documents) go
# to the folder. Needs xvfb, xdotool, x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  waitwin "دخول المستخدمين"
  shot 01-login
  # دار الامل, سعاد ابراهيم, her password; Enter moves on and the last one logs in.
  k Arabic_dal Arabic_alef Arabic_ra space Arabic_alef Arabic_lam Arabic_alef
  k Return
  k Arabic_seen Arabic_ain
  k Return
  k 1 2 3 4
  shot 02-login-typed
  k Return
  waitlog "signed in"
  shot 03-main-window
  # الإيرادات › ايرادات نقدية › ايرادات نقدية / كفالات: the second title, its first entry's
  # submenu opened with Enter, its first entry the clerk may open.
  menu 1 Return
  shot 04-income-menu
  k Return
  shot 05-receipt-opened
  # The receipt's number in Arabic-Indic digits; Enter moves on as the window reads: past the
  # book it fills and the cheque and visit boxes beside it, to the donor's name below.
  k Arabic_0 Arabic_0 Arabic_0 Arabic_1 Arabic_0 Arabic_6
  k Return Return Return Return
  # The donor by the first letters of his name: "عاد" for عادل سعيد, Down into the list,
  # Enter picks him (his phones and address come with him) and goes on to the amount.
  k Arabic_ain Arabic_alef Arabic_dal
  shot 06-donor-typed
  k Down
  k Return
  shot 07-donor-chosen
  # 1,250.50 in Arabic-Indic digits with the Arabic decimal separator; Enter passes the
  # currency (pounds) to the donation's aim, its kind and its class, each chosen by its first
  # letter: صدقة جارية, صدقة, ايتام.
  k Arabic_1 Arabic_2 Arabic_5 Arabic_0 0x100066b Arabic_5
  k Return
  k Return
  k Arabic_sad
  k Return
  k Arabic_sad
  k Return
  k Arabic_alef
  shot 08-amount-typed
  # Alt+ح asks for the way the donor came to know the home and puts the keyboard on it:
  # Enter closes the message, "ص" chooses صديق, Alt+ح saves and prints.
  k alt+Arabic_hah
  shot 09-way-asked
  k Return
  k Arabic_sad
  shot 10-way-chosen
  k alt+Arabic_hah
  shot 11-saved
  k Return
  shot 12-next-receipt
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session clerk_keyboard_walkthrough build/receipt-keyboard-walkthrough "$@"
