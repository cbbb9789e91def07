#!/usr/bin/env bash
# The accountant's reports exported to PDF from the keyboard alone on an Arabic layout, as the
# demo's administrator: the account statement of 01020402, the trial balance and the cost
# centre report (87), each asked for from "التقارير" › "تقارير الادارة المالية" (F10 and the
# arrows) for 01/06/2026 to 31/12/2026, shown with Alt+ع, turned with PageDown and End,
# exported with Ctrl+S (Ctrl+س), a name typed in the file dialog (in the folder it proposes) and Enter,
# and closed with Esc.
#   tools/accountant_pdf_keyboard_walkthrough.sh [folder] [build kind: test|release]
# Screenshots, the session's log (session.txt) and the three PDFs (in pdf/) go to the folder.
# Needs xvfb, xdotool, x11-xkb-utils and imagemagick.
set -euo pipefail
out=$(realpath -m "${1:-build/accountant-pdf-keyboard-walkthrough}")
# The file dialog proposes the user's documents folder: here, the shots folder's pdf/.
config=$(mktemp -d)
mkdir -p "$out/pdf" "$config"
rm -f "$out"/pdf/*.pdf
echo "XDG_DOCUMENTS_DIR=\"$out/pdf\"" > "$config/user-dirs.dirs"
export CCACHE_CONFIGPATH=${CCACHE_CONFIGPATH:-$HOME/.config/ccache/ccache.conf}
export XDG_CONFIG_HOME=$config
keys() {
  # The period's tick boxes and dates from the box before them: 01/06/2026 to 31/12/2026.
  period() {
    k space
    k Tab
    k Arabic_0 Arabic_1 Arabic_0 Arabic_6 Arabic_2 Arabic_0 Arabic_2 Arabic_6
    k Tab
    k space
    k Tab
    k Arabic_3 Arabic_1 Arabic_1 Arabic_2 Arabic_2 Arabic_0 Arabic_2 Arabic_6
  }
  # Shows the report asked for, turns its pages, exports it under the name typed (the file
  # dialog proposes the report's title; End and Shift+Home select it) and closes it.
  export_report() {
    local name=$1
    shift
    k alt+Arabic_ain
    sleep 3
    shot "$name-1-shown"
    k Next
    k End
    shot "$name-2-last-page"
    k Home
    k ctrl+Arabic_seen
    sleep 2
    k End shift+Home
    k "$@"
    shot "$name-3-export-dialog"
    k Return
    sleep 2
    shot "$name-4-exported"
    k Escape
    shot "$name-5-closed"
  }
  shot 01-main-window
  # The statement: "التقارير" › "تقارير الادارة المالية" › "تقرير حساب الاستاذ" (End, Up, Up).
  menu 7 End Up Up
  k Left
  k End Up Up
  k Return
  shot 02-statement-window
  k Tab
  k Arabic_0 Arabic_1 Arabic_0 Arabic_2 Arabic_0 Arabic_4 Arabic_0 Arabic_2
  k Tab Tab
  period
  export_report 03-statement Arabic_alef Arabic_seen Arabic_teh Arabic_alef Arabic_thal
  # The trial balance (End, Up): Tab past the two accounts, their "..." and the main accounts box to
  # the From tick box.
  menu 7 End Up Up
  k Left
  k End Up
  k Return
  shot 04-trial-balance-window
  k Tab Tab Tab Tab Tab
  period
  export_report 05-trial-balance Arabic_meem Arabic_yeh Arabic_zain Arabic_alef Arabic_noon
  # The cost centre report (End, Up four times): the account, past "..." to the period.
  menu 7 End Up Up
  k Left
  k End Up Up Up Up
  k Return
  shot 06-cost-centre-window
  k Tab
  k Arabic_0 Arabic_1 Arabic_0 Arabic_2 Arabic_0 Arabic_4 Arabic_0 Arabic_2
  k Tab Tab
  period
  export_report 07-cost-centre Arabic_meem Arabic_ra Arabic_kaf Arabic_zain
  ls -l "$out/pdf" >> "$out/keys.txt"
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session accountant_keyboard_walkthrough "$out" "$out" "${2:-test}"
