#!/usr/bin/env bash
# Receipt books linked to the bank deposit that paid them in, from the keyboard alone on an
# Arabic layout, as the demo's administrator: F10 and the arrows open "التعاملات البنكية" ›
# "ربط الايداعات بالدفاتر"; the home typed by the first letters of its name, without the hamza;
# Tab walks to the home's books, Down picks one and Space on "اضافة ▼" moves it into the link,
# twice; then the deposit the same way; Alt+ح saves and Enter answers the program's box. The
# candidates are printed before, the link rows stored after.
#   tools/booklink_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  # التعاملات البنكية › ربط الايداعات بالدفاتر: the seventh entry of the fifth title.
  menu 4 Down Down Down Down Down Down
  shot 01-bank-menu
  k Return
  shot 02-link-opened
  # دار الامل as the user types it, without the hamza: the list completes it and the home's
  # books and deposits of this year come up.
  k Arabic_dal Arabic_alef Arabic_ra space Arabic_alef Arabic_lam Arabic_alef
  shot 03-home-typed
  # Past "تحديث", the year and the link number to the books; the first one, then Tab to
  # "اضافة ▼" and Space; Shift+Tab back, Down to the second, and the same again.
  k Tab Tab Tab Tab
  shot 04-books-list
  k Tab
  k space
  k shift+Tab
  k Down
  k Tab
  k space
  shot 05-books-taken
  # On past the link's books and "حذف ▲" to the deposits: the first, of the same total.
  k Tab Tab Tab
  shot 06-deposits-list
  k Tab
  k space
  shot 07-deposit-taken
  k alt+Arabic_hah
  shot 08-saved-message
  k Return
  shot 09-after-save
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session booklink_keyboard_walkthrough build/booklink-keyboard-walkthrough "$@"
