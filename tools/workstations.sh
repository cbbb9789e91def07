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
# No test runs the walkthrough: it is built here, in the test build given.
cmake --build "$build" --target workstations_walkthrough >/dev/null || { echo "configure the test build first (make test)" >&2; exit 1; }
source "$here/tools/workstation-start.sh"
rm -rf "$shots"; mkdir -p "$shots"
pids=()
for role in home admin; do start_workstation "$role" "$role"; done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
cat "$shots/home.log" "$shots/admin.log" | grep -v "^This plugin\|XDG_RUNTIME_DIR"
ls "$shots"/*.png
exit $status
