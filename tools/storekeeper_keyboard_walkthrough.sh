#!/usr/bin/env bash
# A home's storekeeper from the keyboard alone on an Arabic layout: سعاد ابراهيم of دار الامل,
# given the store screens and their report (the demo's home users have none) but not the right
# to change department, logs in, opens "المخازن" › "إذن صرف مخازن" (F10), types an issue to a
# beneficiary with two lines, the second started with "+", 30 of ملابس أطفال (the store holds
# 20) at 600.00 and 5 of بطانية at 187.50, and saves with Alt+ح. The refusal names the line's
# item; Enter closes it and the keyboard is on that line's quantity, lowered to 20, and Alt+ح
# saves. Then "التقارير" › "تقارير المخازن", its last page (Ctrl+Tab) and "عرض التقارير": the
# items of her own home's store; Ctrl+S (Ctrl+س) exports the report to PDF in the folder the file dialog
# proposes (Enter), End and Home turn its pages and Esc closes it.
#   tools/storekeeper_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots, the session's log (session.txt, with the stored documents) and the PDF (in
# pdf/) go to the folder. Needs xvfb, xdotool, x11-xkb-utils, imagemagick and sqlite3.
set -euo pipefail
out=$(realpath -m "${1:-build/storekeeper-keyboard-walkthrough}")
# The file dialog proposes the user's documents folder: here, the shots folder's pdf/.
config=$(mktemp -d)
mkdir -p "$out/pdf" "$config"
rm -f "$out"/pdf/*.pdf
echo "XDG_DOCUMENTS_DIR=\"$out/pdf\"" > "$config/user-dirs.dirs"
export CCACHE_CONFIGPATH=${CCACHE_CONFIGPATH:-$HOME/.config/ccache/ccache.conf}
export XDG_CONFIG_HOME=$config
# The Tab counts of the walk, as the window's Tab order stands (the home is fixed for a home's
# user): from the number to the beneficiary (past the date, "..." and the kind), from one list
# to the next past its "...", and from the storekeeper to the grid's first cell.
TABS_NUMBER_TO_DESTINATION=4
TABS_LIST_TO_LIST=2
TABS_STOREKEEPER_TO_GRID=7
export TABS_NUMBER_TO_DESTINATION TABS_LIST_TO_LIST TABS_STOREKEEPER_TO_GRID
keys() {
  tabs() { local n=$1; k $(printf "Tab %.0s" $(seq "$n")); }
  # The storekeeper's rights: the store screens and the store reports, every home's store not.
  db=$(find "$XDG_DATA_HOME" -name Fenvaro.db | head -1)
  sqlite3 "$db" "update tblJunkUsersScreens set Log_IN=1, NewRec=1, EditRec=1, FindRec=1, PrintRec=1, Auth_Dep=0
                 where User_ID=2 and ScreenID in (28, 29, 30, 31, 71); update tblJunkUsersScreens set Auth_Dep=0 where User_ID=2"
  waitwin "دخول المستخدمين"
  k Arabic_dal Arabic_alef Arabic_ra space Arabic_alef Arabic_lam Arabic_alef
  k Return
  k Arabic_seen Arabic_ain
  k Return
  k 1 2 3 4
  k Return
  k Return
  # The notice of the program's latest changes greets a new workstation; Enter closes it. On a
  # loaded machine the login takes its time.
  waitwin "أخر التعديلات"
  k Return
  for i in 1 2 3 4; do grep -q "^signed in" "$out/session.txt" && break; waitlog "signed in"; done
  # المخازن, the fourth title; its second entry.
  menu 3 Down
  shot 01-stores-menu
  k Return
  shot 02-permit-opened
  # The number; the beneficiary, the receiver and the storekeeper by their first letters.
  k Arabic_5 Arabic_0
  tabs "$TABS_NUMBER_TO_DESTINATION"
  k Arabic_alef Arabic_seen
  tabs "$TABS_LIST_TO_LIST"
  k Arabic_alef Arabic_seen
  tabs "$TABS_LIST_TO_LIST"
  k Arabic_hah Arabic_meem
  tabs "$TABS_STOREKEEPER_TO_GRID"
  # The first line: ملابس › ملابس أطفال, past the code and the condition to 30 and 600.00.
  k Arabic_meem Arabic_lam
  k Tab
  k Arabic_meem
  k Tab Tab Tab
  k Arabic_3 Arabic_0
  k Tab
  k Arabic_6 Arabic_0 Arabic_0 period Arabic_0 Arabic_0
  shot 03-first-line
  # Tab past the line's last cell reaches "+"; Space there starts the second line, the
  # keyboard in its first cell: ملابس › بطانية, 5 at 187.50.
  k Tab
  k space
  shot 04-second-line-started
  k Arabic_meem Arabic_lam
  k Tab
  k Arabic_beh
  k Tab Tab Tab
  k Arabic_5
  k Tab
  k Arabic_1 Arabic_8 Arabic_7 period Arabic_5 Arabic_0
  k Tab
  shot 05-permit-typed
  k alt+Arabic_hah
  shot 06-refused
  k Return
  shot 07-after-refusal
  # The keyboard stands on the refused line's quantity: 20 typed over it.
  k Arabic_2 Arabic_0
  k Tab
  shot 08-quantity-lowered
  k alt+Arabic_hah
  shot 09-saved
  k Return
  shot 10-after-save
  # التقارير, the eighth title; its sixth entry, تقارير المخازن.
  menu 7 Down Down Down Down Down
  shot 11-reports-menu
  k Return
  shot 12-store-reports
  # The last page, "تقارير الأصناف فى المخازن", and its button.
  k ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
  shot 13-stock-page
  k alt+Arabic_ain
  sleep 2
  shot 14-stock-report
  k ctrl+Arabic_seen
  shot 15-export-dialog
  k Return
  sleep 2
  shot 16-exported
  k End
  shot 17-last-page
  k Home
  k Escape
  shot 18-report-closed
  ls -l "$out/pdf" >> "$out/keys.txt"
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session clerk_keyboard_walkthrough "$out" "$out" "${2:-test}"
