#!/usr/bin/env bash
# One window as one demo user meets it, from the keyboard alone on an Arabic layout: logs in
# as the home and user, opens the window from its menu entry, puts the keyboard in the box
# named (else where the window puts it) and plays the steps read from the steps file, one a
# line: `k <keysyms>` presses keys, `shot <name>` takes a screenshot, `menu <n> [keysyms]`
# opens a menu of the main window (tools/keyboard_session.sh).
#   tools/window_tour.sh <folder> <home> <user> <password> <menu entry> <window> <steps file> [box] [build kind]
# e.g. tools/window_tour.sh build/tour 1 1 admin mnuDepositsInfo frmDeposits steps.txt txtDepositValue
# Needs xvfb, xdotool, x11-xkb-utils and imagemagick.
set -euo pipefail
[ $# -ge 7 ] || { sed -n 2,8p "$0"; exit 2; }
out=$1 steps=$(readlink -f "$7")
program_args=("$2" "$3" "$4" "$5" "$6")
[ -n "${8:-}" ] && program_args+=("$8")
export TOUR_STEPS=$steps
keys() {
  while read -r cmd rest; do
    case $cmd in
      k) k $rest ;;
      shot) shot $rest ;;
      menu) menu $rest ;;
    esac
  done < "$TOUR_STEPS"
}
source "$(dirname "$0")/keyboard_session.sh"
run_keyboard_session window_tour build/window-tour "$out" "${9:-test}"
