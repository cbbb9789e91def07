#!/usr/bin/env bash
# The calls clerk's incoming call typed from the keyboard alone on an Arabic layout, as the
# demo's home user: F10 and the arrows open "التعاملات اليومية" › "الاتصالات الواردة"; the caller's
# name in Arabic, his phones in Arabic-Indic digits and his address, each list chosen by its
# letters or with Down, notes with a colon and quotes, then Alt+ح saves. The calls stored are
# printed at the end.
#   tools/calls_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots and the session's log (session.txt) go to the folder. Needs xvfb, xdotool,
# x11-xkb-utils and imagemagick.
set -euo pipefail
keys() {
  shot 1-main-window
  # "الاتصالات الواردة", the third entry of the seventh title.
  menu 6 Down Down
  shot 2-daily-menu
  k Return
  shot 3-incoming-call-opened
  # Tab walks the window as it reads, right to left and row by row. The caller's name, then
  # beside it the kind of donation chosen by its first letter (صدقة); his phone and mobile in
  # Arabic-Indic digits, his address.
  k Arabic_meem Arabic_hah Arabic_meem Arabic_waw Arabic_dal space Arabic_ain Arabic_lam Arabic_yeh
  k Tab
  k Arabic_sad
  k Tab
  k Arabic_0 Arabic_2 Arabic_2 Arabic_5 Arabic_5 Arabic_5 Arabic_1 Arabic_2 Arabic_3 Arabic_4
  k Tab
  k Arabic_0 Arabic_1 Arabic_0 Arabic_0 Arabic_1 Arabic_1 Arabic_2 Arabic_2 Arabic_3 Arabic_3 Arabic_4
  k Tab
  k Arabic_sheen Arabic_alef Arabic_ra Arabic_ain space Arabic_alef Arabic_lam Arabic_jeem Arabic_lam Arabic_alef Arabic_hamza
  shot 4-caller-typed
  # Each list chosen by the first letters of its entry, as the window reads them: صديق, زكاة
  # المال, سعاد ابراهيم, تبرع جديد, سيعاود الاتصال, متبرع سابق (the kind of call, above the
  # name, stays as it opens: وارد).
  k Tab
  k Arabic_sad
  k Tab
  k Arabic_zain
  k Tab
  k Arabic_seen
  k Tab
  k Arabic_teh Arabic_beh
  k Tab
  k Arabic_seen
  k Tab
  k Arabic_meem
  shot 5-lists-chosen
  # Past "اتصال امس" and the page's tab to the notes: يسأل عن الكفالة: "الشريف" و'الأمل'
  k Tab
  k Tab
  k Tab
  k Arabic_yeh Arabic_seen Arabic_hamzaonalef Arabic_lam space Arabic_ain Arabic_noon space
  k Arabic_alef Arabic_lam Arabic_kaf Arabic_feh Arabic_alef Arabic_lam Arabic_tehmarbuta colon space
  k quotedbl Arabic_alef Arabic_lam Arabic_sheen Arabic_ra Arabic_yeh Arabic_feh quotedbl space Arabic_waw
  k apostrophe Arabic_alef Arabic_lam Arabic_hamzaonalef Arabic_meem Arabic_lam apostrophe
  shot 6-notes-typed
  k alt+Arabic_hah
  shot 7-saved
  # The next call starts at the caller's name.
  k Arabic_ain Arabic_lam Arabic_yeh
  shot 8-next-call
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session calls_keyboard_walkthrough build/calls-keyboard-walkthrough "$@"
