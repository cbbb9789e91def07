#!/usr/bin/env bash
# User 1 saves a journal entry of 1,000 lines (home 2's two expense accounts, filled through the
# journal screen's cells) while home 2's clerk saves donation receipts, each on a workstation
# of its own under a display of its own (1366x768): neither save is ended by the server's
# watch, and each copy says how long each of its saves took. Run as root after
# `make server DEMO=1` (FENVARO_SERVER_DIR and FENVARO_SERVER_PORT name another server made
# so), from a test build:
#   tools/journal_receipts_shots.sh [shots folder] [build folder, default build/test] [lines, default 1000]
# With "report" for the lines, user 1 shows his trial balance of the year instead, while the
# clerk saves her receipts.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shots="$(realpath -m "${1:-/tmp/journal-receipts-shots}")"
build="$(realpath -m "${2:-$here/build/test}")"
lines="${3:-1000}"
base="${FENVARO_SERVER_DIR:-/var/lib/fenvaro-server}"
port="${FENVARO_SERVER_PORT:-5432}"
program="$build/bin/workstations_walkthrough"
source "$here/tools/workstation-start.sh"
# No test runs the walkthrough: it is built here, in the test build given.
cmake --build "$build" --target workstations_walkthrough fenvaro_rep_files >/dev/null || { echo "configure the test build first (make test)" >&2; exit 1; }
rm -rf "$shots"; mkdir -p "$shots"; chmod 700 "$shots"
started="$(date -u '+%Y-%m-%d %H:%M:%S')"

user1="user1 journal $lines"
if [ "$lines" = report ]; then
  user1="user1 balance 1 1 admin user1-trial-balance"
  touch "$shots/journal-typed" "$shots/journal-saving"
fi
pids=()
start_workstation clerk receipts
start_workstation $user1
status=0
wait "${pids[1]}" || status=1
touch "$shots/journal-saved" "$shots/receipts-done"
wait "${pids[0]}" || status=1
cat "$shots/user1.log" "$shots/clerk.log" | grep -v "^This plugin\|XDG_RUNTIME_DIR"
# What the watch ended meanwhile (nothing, when all went well).
awk -v from="$started" 'substr($0, 1, 19) >= from' "$base"/log/server-*.log 2>/dev/null | grep "watch: ended" || echo "watch: ended nothing"
first=journal-2-stored
[ "$lines" = report ] && first=user1-trial-balance
for s in "$first" receipts-2-last-stored; do
  [ -f "$shots/$s.png" ] || status=1
done
[ "$status" = 0 ] && convert "$shots/$first.png" "$shots/receipts-2-last-stored.png" +append "$shots/side-by-side.png"
ls "$shots"/*.png
exit $status
