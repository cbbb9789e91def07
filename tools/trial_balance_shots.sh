#!/usr/bin/env bash
# The trial balances of a home's clerk (user 2 of دار الامل, given the ledger reports' screens by
# user 1) and of user 1, each on a workstation of its own under a display of its own
# (1366x768), pictured side by side, while the clerk of another home (user 3) holds the write
# lock every save takes, idle, in a transaction of his own role over TLS with his own limits
# set to none, as a save left open would: the reports come once the server's watch has ended
# him. Run as root after `make server DEMO=1` (FENVARO_SERVER_DIR and FENVARO_SERVER_PORT name
# another server made so), from a test build:
#   tools/trial_balance_shots.sh [shots folder] [build folder, default build/test]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shots="$(realpath -m "${1:-/tmp/trial-balance-shots}")"
build="$(realpath -m "${2:-$here/build/test}")"
base="${FENVARO_SERVER_DIR:-/var/lib/fenvaro-server}"
port="${FENVARO_SERVER_PORT:-5432}"
program="$build/bin/workstations_walkthrough"
# No test runs the walkthrough: it is built here, in the test build given.
cmake --build "$build" --target workstations_walkthrough >/dev/null || { echo "configure the test build first (make test)" >&2; exit 1; }
source "$here/tools/workstation-start.sh"
rm -rf "$shots"; mkdir -p "$shots"; chmod 700 "$shots"
holder=""
finish() {
  if [ -n "$holder" ]; then kill "$holder" 2>/dev/null || true; fi
  rm -f "$shots/passwords" "$shots/holder.in"
}
trap finish EXIT

# psql as a demo user, over TLS as a workstation connects; the demo's passwords in a file of
# the shots' folder, which root alone reads.
printf 'localhost:%s:fenvaro:fenvaro_user1:admin\nlocalhost:%s:fenvaro:fenvaro_user3:1234\n' "$port" "$port" \
  >"$shots/passwords"
chmod 600 "$shots/passwords"
as_user() {
  PGPASSFILE="$shots/passwords" PGSSLMODE=verify-full PGSSLROOTCERT="$base/server-ca.crt" \
    psql -X -q -At -v ON_ERROR_STOP=1 -h localhost -p "$port" -d fenvaro -U "fenvaro_user$1" "${@:2}"
}

# User 1 gives the clerk the trial balance's, the balances' and the statement's screens, and
# journalises 500 from the bank to her home's custody and 700 to home 3's this month, so
# that her year has lines of her own and one of another home she must not count (once).
as_user 1 <<'SQL'
update tblJunkUsersScreens set Log_IN = 1 where User_ID = 2 and ScreenID in (89, 90, 91);
begin;
insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType)
select code, code, to_char(current_date, 'YYYY-MM-DD'), 13, 1 from (values ('9501'), ('9502')) v (code)
where not exists (select 1 from tblTransHeaders h where h.Trans_Code = v.code and h.Trans_Type = 13);
insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID)
select h.Trans_Head_ID, a.Acc_ID, v.side, v.amount, 1
from (values ('9501', 2, 1, 500), ('9501', 0, 0, 500), ('9502', 3, 1, 700), ('9502', 0, 0, 700)) v (code, home, side, amount)
join tblTransHeaders h on h.Trans_Code = v.code and h.Trans_Type = 13
join tblAccounts a on (v.home > 0 and a.RltedTblID = 'tblDepartment/' || v.home and a.Parent_ID = '010204')
                   or (v.home = 0 and a.Acc_Code = '13010101')
where not exists (select 1 from tblTransDetailsMoney m where m.Trans_Header_ID = h.Trans_Head_ID);
commit;
SQL

# The other home's clerk takes the write lock and keeps his transaction open, idle.
mkfifo "$shots/holder.in"
as_user 3 <"$shots/holder.in" >"$shots/holder.log" 2>&1 &
holder=$!
exec 3>"$shots/holder.in"
printf '%s\n' "set statement_timeout = 0; set idle_in_transaction_session_timeout = 0; set lock_timeout = 0;" \
  "begin;" "select pg_advisory_xact_lock(5063539488418057985);" \
  "select 'held by ' || session_user || ' at ' || clock_timestamp()::time(0);" >&3
for i in $(seq 100); do grep -q '^held' "$shots/holder.log" && break; sleep 0.1; done
grep '^held' "$shots/holder.log" || { echo "the lock was not taken" >&2; cat "$shots/holder.log" >&2; exit 1; }

# The two workstations at once, each with its own home folder and settings (no password).
pids=()
start_workstation clerk balance 2 2 1234 clerk-trial-balance
start_workstation user1 balance 1 1 admin user1-trial-balance
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done

# Whether the holder still held it: his next statement answers, or finds his session ended.
echo "select 'still held at ' || clock_timestamp()::time(0);" >&3 || true
exec 3>&-
wait "$holder" || true
cat "$shots/holder.log"
cat "$shots/clerk.log" "$shots/user1.log" | grep -v "^This plugin\|XDG_RUNTIME_DIR"
grep -h "watch: ended" "$base"/log/*.log 2>/dev/null | tail -1 || true
convert "$shots/clerk-trial-balance.png" "$shots/user1-trial-balance.png" +append "$shots/side-by-side.png"
ls "$shots"/*.png
exit $status
