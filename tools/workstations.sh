#!/usr/bin/env bash
# Two workstations on the server database `make server` made on this machine, each under a
# display of its own (1366x768) with its own home folder and settings: the home's clerk takes
# a receipt, the administration sees it in the home-incomes report. Screenshots go to the
# folder given (default /tmp/workstations). Run as root after `make server DEMO=1`, from a test build:
#   tools/workstations.sh [shots folder] [build folder, default build/test]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shots="$(realpath -m "${1:-/tmp/workstations}")"
build="$(realpath -m "${2:-$here/build/test}")"
base="${FENVARO_SERVER_DIR:-/var/lib/fenvaro-server}"
port="${FENVARO_SERVER_PORT:-5432}"
program="$build/bin/workstations_walkthrough"
[ -x "$program" ] || { echo "build workstations_walkthrough first" >&2; exit 1; }
rm -rf "$shots"; mkdir -p "$shots"
pids=()
for role in home admin; do
  home="$shots/$role-home"
  mkdir -p "$home/.config/Fenvaro"
  # What `make server` prints, as the workstation's user does it: the authority copied, the
  # settings written (the server's name as its certificate holds it; no password).
  cp "$base/server-ca.crt" "$home/.config/Fenvaro/server-ca.crt"
  printf '%s\n' '[Database]' 'Server=localhost' "Port=$port" 'Name=fenvaro' "Authority=$home/.config/Fenvaro/server-ca.crt" \
    >>"$home/.config/Fenvaro/Vavedidezo Project.ini"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" ASAN_OPTIONS=detect_leaks=0 \
    xvfb-run -a -s "-noreset -screen 0 1366x768x24" "$program" "$shots" "$role" >"$shots/$role.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
cat "$shots/home.log" "$shots/admin.log" | grep -v "^This plugin\|XDG_RUNTIME_DIR"
ls "$shots"/*.png
exit $status
