#!/usr/bin/env bash
# The server `tools/server.sh` sets up, tried as its users and as whoever else reaches it: the
# set-up run three times (the third on another port), each kind of user connecting with its
# own password through TLS checked against the society's authority, and what each cannot do.
# Traffic goes to the loopback only. Needs root (the server runs as the system user
# `postgres`) and PostgreSQL's programs; answers 77 (skipped) without them.
#   server_doors_test.sh <FenvaroSetUpDatabase>
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
setup="$(realpath "$1")"
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root"; exit 77; }
id postgres >/dev/null 2>&1 || { echo "skipped: no postgres system user"; exit 77; }
ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1 || { echo "skipped: no PostgreSQL"; exit 77; }
bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"

work="$(mktemp -d /tmp/fenvaro-doors.XXXXXX)"
chmod 755 "$work"
base="$work/server"
fake="$work/fake"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
port="$(free_port)"
# A second address of this machine for a guesser apart from the workstations (127.0.0.1): a
# client connecting to an address of the loopback's own comes from it. One of this run's own,
# so that runs side by side do not meet.
guesser="127.88.$(($$ / 250 % 250 + 1)).$(($$ % 250 + 2))"
guesser_added=
if ip -o addr show dev lo 2>/dev/null | grep -q " $guesser/32 "; then :
elif ip addr add "$guesser/32" dev lo 2>/dev/null; then guesser_added=1
else guesser=; fi
cleanup() {
  [ -n "$guesser_added" ] && ip addr del "$guesser/32" dev lo 2>/dev/null
  # (The bound of the connections an address begins, which tools/server.sh sets per port.)
  for p in $(sort -u "$work/ports" 2>/dev/null); do command -v nft >/dev/null && nft delete table inet "fenvaro_server_$p" 2>/dev/null; done
  [ -s "$base/watch.pid" ] && kill -- "-$(cat "$base/watch.pid")" 2>/dev/null
  for d in "$base/data" "$fake"; do
    [ -f "$d/postmaster.pid" ] && runuser -u postgres -- "$bin/pg_ctl" -D "$d" -m immediate -w stop >/dev/null 2>&1
  done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The server's SCRAM verifier of a password, as a workstation sends it (never the password).
verifier() {
  python3 - "$1" <<'PY'
import base64, hashlib, hmac, os, sys
salt = os.urandom(16)
salted = hashlib.pbkdf2_hmac("sha256", sys.argv[1].encode(), salt, 4096)
client = hmac.new(salted, b"Client Key", "sha256").digest()
server = hmac.new(salted, b"Server Key", "sha256").digest()
b = lambda x: base64.b64encode(x).decode()
print(f"SCRAM-SHA-256$4096:{b(salt)}${b(hashlib.sha256(client).digest())}:{b(server)}")
PY
}

server() {
  echo "$1" >>"$work/ports"
  FENVARO_SERVER_DIR="$base" FENVARO_SERVER_PORT="$1" FENVARO_SERVER_USER=postgres FENVARO_SERVER_LISTEN="127.0.0.1${guesser:+,$guesser}" \
    FENVARO_SERVER_NETWORKS="127.0.0.1/32 ::1/128${guesser:+ $guesser/32}" FENVARO_SERVER_NAMES=localhost FENVARO_SETUP_PROGRAM="$setup" \
    FENVARO_DEMO="${DEMO:-1}" bash "$here/tools/server.sh" "${@:2}"
}

# --- the set-up, three times -------------------------------------------------------------
first="$(server "$port" set-up 2>&1)" || { echo "$first"; fail "the first set-up failed"; exit 1; }
again="$(server "$port" set-up 2>&1)" || fail "the second set-up failed: $again"
[ "$(echo "$first" | grep -A100 '^Fenvaro.s database is ready')" = "$(echo "$again" | grep -A100 '^Fenvaro.s database is ready')" ] ||
  fail "a second set-up printed other settings"
echo "$first" | grep -q "first time with the password" && fail "a demo database printed a first password"
echo "$first$again" | grep -qi "password=" && fail "the set-up printed a password setting for workstations"
grep -q "^port = $port" "$base/data/fenvaro.conf" || fail "the port was not written"

# Another port on a later run is taken, and the server moves to it.
port2="$(free_port)"
moved="$(server "$port2" set-up 2>&1)" || fail "the set-up on another port failed: $moved"
echo "$moved" | grep -q "port $port2" || fail "the set-up on another port reports: $(echo "$moved" | grep -m1 port)"
[ "$(sed -n 4p "$base/data/postmaster.pid")" = "$port2" ] || fail "the server did not move to port $port2"
port="$port2"
[ -s "$base/server.log.1" ] || [ -e "$base/server.log.1" ] || fail "the start's log of the run before was not kept"
ls "$base/log"/server-*.log >/dev/null 2>&1 || fail "the server's log is not written to its rotated files"
[ "$(stat -c %a "$base/authority")" = 700 ] || fail "the authority's folder is open to others"

# --- connections ------------------------------------------------------------------------
ca="$base/server-ca.crt"
# psql as `role` with `password` (through the environment, never the command line); extra
# connection keywords in $3; SQL on standard input. Answers its output and status.
# The list role's login asks no password (it is public): no channel binds it. The connection
# waits long enough for a login on a machine busy with other tests (a second or two each,
# several at worst): how long a login takes is checked where it is the point, by its times.
as() {
  local role="$1" password="$2" extra="${3:-sslmode=verify-full sslrootcert=$ca channel_binding=require}"
  [ "$role" = fenvaro_login ] && [ -z "${3:-}" ] && extra="sslmode=verify-full sslrootcert=$ca"
  PGPASSWORD="$password" PGCONNECT_TIMEOUT="${connect_wait:-30}" psql -X -q -t -A -v ON_ERROR_STOP=1 \
    "host=localhost port=$port dbname=fenvaro user=$role $extra" 2>&1
}

# Each kind of user logs in with its own password.
while IFS='|' read -r role password expect; do
  out="$(echo "select current_user" | as "$role" "$password")"
  if [ "$expect" = in ]; then
    [ "$out" = "$role" ] || fail "$role could not log in: $out"
  elif [ "$expect" = nohba ]; then
    echo "$out" | grep -q "no pg_hba.conf entry" || fail "$role from the network: $out"
  else
    echo "$out" | grep -q "password authentication failed" || fail "$role with a wrong password: $out"
  fi
done <<'EOF'
fenvaro_login|fenvaro_login|in
fenvaro_user1|admin|in
fenvaro_user2|1234|in
fenvaro_user2|12345|refused
fenvaro_user3|1234|in
fenvaro_owner|anything|nohba
EOF

# Without TLS, or against another authority, or with another name than the certificate's, no
# password is asked for: the connection stops first.
other="$work/other-ca"
mkdir -p "$other"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=other" -keyout "$other/ca.key" -out "$other/ca.crt" 2>/dev/null
while IFS='|' read -r extra expect; do
  out="$(echo "select 1" | as fenvaro_user2 1234 "$extra")"
  echo "$out" | grep -q "$expect" || fail "connection [$extra] answered: $out"
done <<EOF
sslmode=disable|no pg_hba.conf entry
sslmode=verify-full sslrootcert=$other/ca.crt|certificate verify failed
sslmode=verify-full sslrootcert=$ca hostaddr=127.0.0.1 host=fenvaro-elsewhere.invalid|does not match host name
EOF
out="$(echo "select 1" | as fenvaro_login fenvaro_login "sslmode=disable")"
echo "$out" | grep -q "no pg_hba.conf entry" || fail "the list role without TLS: $out"

# A fake server on the loopback, one with a certificate of its own making and one without
# TLS, asking for the password in clear: the workstation's settings refuse both before the
# password, and the fake one's log shows no connection got as far as asking.
mkdir -p "$fake"
echo fake >"$work/fake.password"
chown postgres: "$fake" "$work/fake.password"
chmod 700 "$fake"
runuser -u postgres -- "$bin/initdb" -D "$fake" -U postgres -A password --pwfile="$work/fake.password" >/dev/null 2>&1 ||
  fail "no fake server"
chown postgres: "$other/ca.key" "$other/ca.crt"
cp "$other/ca.crt" "$fake/server.crt"; cp "$other/ca.key" "$fake/server.key"
chown postgres: "$fake/server.crt" "$fake/server.key"; chmod 600 "$fake/server.key"
fakeport="$(free_port)"
printf "port = %s\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = '%s'\nssl = on\nlog_connections = on\n" \
  "$fakeport" "$fake" >>"$fake/postgresql.conf"
echo "host all all 127.0.0.1/32 password" >>"$fake/pg_hba.conf"
runuser -u postgres -- "$bin/pg_ctl" -D "$fake" -l "$fake/log" -w start >/dev/null || fail "the fake server did not start"
for sslfake in on off; do
  if [ "$sslfake" = off ]; then
    sed -i 's/^ssl = on/ssl = off/' "$fake/postgresql.conf"
    runuser -u postgres -- "$bin/pg_ctl" -D "$fake" -l "$fake/log" -w restart >/dev/null
  fi
  out="$(PGPASSWORD=1234 psql -X -t -A "host=localhost port=$fakeport dbname=postgres user=fenvaro_user2 sslmode=verify-full sslrootcert=$ca channel_binding=require" -c 'select 1' 2>&1)"
  echo "$out" | grep -qE "certificate verify failed|does not support SSL" || fail "a fake server (ssl $sslfake) answered: $out"
done
grep -q "connection authorized\|password authentication" "$fake/log" && fail "a workstation reached a fake server's password request"

# --- what each kind of user cannot do -----------------------------------------------------
# role|password|statement|what the server says (a part of it)
while IFS='|' read -r role password sql expect; do
  [ -z "$role" ] && continue
  out="$(echo "$sql" | as "$role" "$password")"
  # Not through a pipe: grep leaves at the first line it matches, and the writer of the lines
  # after it would then fail the pipeline.
  grep -qi -- "$expect" <<<"$out" || fail "$role: $sql -> $out (expected: $expect)"
done <<'EOF'
fenvaro_login|fenvaro_login|select User_Password from tblUsers|permission denied
fenvaro_login|fenvaro_login|select count(*) from tblTransHeaders|permission denied
fenvaro_login|fenvaro_login|update tblDepartment set Dep_Name = 'x'|permission denied
fenvaro_login|fenvaro_login|select count(*) > 0 from tblDepartment where Dep_Name is not null|t
fenvaro_login|fenvaro_login|select server_session_home()|permission denied
fenvaro_user2|1234|select count(*) from tblUsers where User_Password is not null|0
fenvaro_user2|1234|select rolpassword from pg_authid|permission denied
fenvaro_user2|1234|alter table tblTransDetailsMoney disable trigger user|must be owner
fenvaro_user2|1234|set session_replication_role = replica|permission denied
fenvaro_user2|1234|drop table tblTransHeaders|must be owner
fenvaro_user2|1234|truncate tblTransHeaders|permission denied
fenvaro_user2|1234|create table mine (i int)|permission denied
fenvaro_user2|1234|create temp table mine (i int)|permission denied
fenvaro_user2|1234|create function mine() returns int language sql as 'select 1'|permission denied
fenvaro_user2|1234|alter function server_session_home() security invoker|must be owner
fenvaro_user2|1234|drop policy home_adds on tblTransHeaders|must be owner
fenvaro_user2|1234|update tblMoneySums set Dep_ID = 0|permission denied
fenvaro_user2|1234|insert into tblAppScreen (ScreenID, Screen_VBName) values (500, 'x')|permission denied
fenvaro_user2|1234|update tblJunkUsersScreens set Log_IN = 1 where User_ID = 2|only the users' administrator
fenvaro_user2|1234|insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN) values (2, 98, 1)|only the users' administrator
fenvaro_user2|1234|update tblUsers set Sec_Level = 1 where User_ID = 2|only the users' administrator
fenvaro_user2|1234|update tblUsers set User_Password = 'mine' where User_ID = 3|only the users' administrator
fenvaro_user2|1234|insert into tblUsers (User_Name, User_Password, Sec_Level, Dep_ID) values ('x', 'x', 1, null)|only the users' administrator
fenvaro_user2|1234|delete from tblUsers where User_ID = 3|only the users' administrator
fenvaro_user2|1234|insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN) values (3, 21, 0)|only the users' administrator
fenvaro_user2|1234|delete from tblJunkUsersScreens where User_ID = 2|only the users' administrator
fenvaro_user2|1234|select server_users_write()|trigger functions can only be called as triggers
fenvaro_user2|1234|alter role fenvaro_user3 password 'mine'|permission denied
fenvaro_user2|1234|grant fenvaro_owner to fenvaro_user2|must have admin option
fenvaro_user2|1234|select pg_read_file('/etc/passwd')|permission denied
fenvaro_user2|1234|with t as (update tblTransHeaders set HeadNotes = 'x' where Dep_ID = 3 and coalesce(Dest_ID, 3) = 3 returning 1) select count(*) from t|^0$
fenvaro_user2|1234|with t as (delete from tblTransHeaders where Dep_ID = 3 and coalesce(Dest_ID, 3) = 3 returning 1) select count(*) from t|^0$
fenvaro_user2|1234|insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID) values (1, '990001', '2026-01-01', 3)|row-level security
fenvaro_user2|1234|update tblTransHeaders set Dep_ID = 3 where Dep_ID = 2|row-level security
fenvaro_user2|1234|select count(*) from tblTransHeaders where Trans_Type in (0, 20) and Dest_ID = 3|^0$
fenvaro_user2|1234|update vwtransdep set dep_id = 2, trans_date = '2026-01-01' where dep_id = 3|permission denied\|cannot update view
fenvaro_user2|1234|update tblDepartment set Dep_Type = 1 where Dep_ID = 2|permission denied
fenvaro_user2|1234|insert into tblMoneyBalanceShort values (1)|permission denied
fenvaro_user2|1234|insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) values (14, '990009', '2026-01-01', 1, 2)|row-level security
fenvaro_user2|1234|select count(*) from tblSuppClientDonator where DepID = 3|^0$
fenvaro_user2|1234|select count(*) from tblMoneySums s join tblAccounts a on a.Acc_ID = s.Acc_ID where s.Trans_Type in (13, 16) and left(a.Acc_Code, 2) = '13'|^0$
fenvaro_user2|1234|select count(*) from tblSpendingSums where Dep_ID <> 2|^0$
fenvaro_user2|1234|select count(*) from tblVisitSums where Dest_ID <> 2|^0$
fenvaro_user2|1234|select count(*) from VWStoreItems where Dest_ID <> 2|^0$
fenvaro_user1|admin|select rolpassword from pg_authid|permission denied
fenvaro_user1|admin|delete from tblUsers where User_ID = 1|only the users' administrator
fenvaro_user1|admin|alter table tblTransDetailsMoney disable trigger user|must be owner
fenvaro_user1|admin|drop table tblTransHeaders|must be owner
fenvaro_user1|admin|with t as (update tblTransHeaders set HeadNotes = HeadNotes where Dep_ID = 3 returning 1) select count(*) > 0 from t|t
EOF

# What user 1 may: change a right, add a user whose role then logs in with the password given,
# change that user's password, remove him and his role.
v40="$(verifier 'first pass')"
out="$(as fenvaro_user1 admin <<EOF
update tblJunkUsersScreens set FindRec = 1 where User_ID = 2 and ScreenID = 5;
insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (40, 'new clerk', '$v40', 3, 3);
select 'kept:' || coalesce(User_Password, 'none') from tblUsers where User_ID = 40;
EOF
)"
echo "$out" | grep -q "kept:none" || fail "user 1 adding a user: $out"
[ "$(echo "select current_user" | as fenvaro_user40 'first pass')" = fenvaro_user40 ] || fail "the new user cannot log in"
echo "insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec) values (40, 21, 1, 1, 1, 1)" |
  as fenvaro_user1 admin >/dev/null
echo "update tblUsers set User_Password = '$(verifier second)' where User_ID = 40" | as fenvaro_user40 'first pass' >/dev/null ||
  fail "a user cannot change his own password"
[ "$(echo "select current_user" | as fenvaro_user40 second)" = fenvaro_user40 ] || fail "the changed password does not log in"
echo "update tblTransHeaders set HeadNotes = HeadNotes where Dep_ID = 2" | as fenvaro_user40 second >/dev/null
out="$(echo "with t as (update tblTransHeaders set HeadNotes = HeadNotes where Dep_ID = 2 and coalesce(Dest_ID, 2) = 2 returning 1) select count(*) from t" | as fenvaro_user40 second)"
[ "$out" = 0 ] || fail "a user of home 3 changed rows of home 2: $out"
out="$(echo "delete from tblUsers where User_ID = 40" | as fenvaro_user1 admin)" || fail "user 1 cannot remove a user: $out"
out="$(echo "select 1" | as fenvaro_user40 second)"; echo "$out" | grep -qE "password authentication failed|no pg_hba.conf entry" || fail "a removed user still logs in: $out"

# The users' table and the rights are the rights screen's (user 1's): a user who holds the
# add-user and edit-user screens with every right writes neither; user 1 writes both.
echo "update tblJunkUsersScreens set Log_IN = 1, NewRec = 1, EditRec = 1, DeleteRec = 1 where User_ID = 3 and ScreenID in (98, 99)" |
  as fenvaro_user1 admin >/dev/null
v41="$(verifier p41)"
while IFS='|' read -r role password sql expect; do
  [ -z "$role" ] && continue
  out="$(echo "${sql//V41/$v41}" | as "$role" "$password")"
  grep -qi -- "$expect" <<<"$out" || fail "$role (users and rights): $sql -> $out (expected: $expect)"
done <<'EOF'
fenvaro_user3|1234|insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (41, 'added by 3', 'p41', 3, 3)|only the users' administrator
fenvaro_user3|1234|insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (41, 'added by 3', 'p41', 3, 1)|only the users' administrator
fenvaro_user3|1234|insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec) values (2, 500, 0, 0)|only the users' administrator
fenvaro_user3|1234|update tblJunkUsersScreens set Log_IN = 1 where User_ID = 3|only the users' administrator
fenvaro_user3|1234|with t as (update tblJunkUsersScreens set Log_IN = 1 where User_ID = 2 returning 1) select count(*) from t|^0$
fenvaro_user3|1234|update tblUsers set User_Password = 'taken over' where User_ID = 1|only the users' administrator
fenvaro_user3|1234|update tblUsers set Dep_ID = 1 where User_ID = 3|only the users' administrator
fenvaro_user3|1234|delete from tblUsers where User_ID = 2|only the users' administrator
fenvaro_user1|admin|with t as (insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (41, 'added by 1', 'V41', 3, 3) returning 1) select count(*) from t|^1$
fenvaro_user1|admin|with t as (insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec) values (41, 5, 1, 1) returning 1) select count(*) from t|^1$
fenvaro_user1|admin|with t as (update tblJunkUsersScreens set FindRec = 1 where User_ID = 41 returning 1) select count(*) from t|^1$
fenvaro_user1|admin|with t as (delete from tblJunkUsersScreens where User_ID = 41 and ScreenID = 5 returning 1) select count(*) from t|^1$
fenvaro_user1|admin|with t as (update tblUsers set Sec_Level = 2 where User_ID = 41 returning 1) select count(*) from t|^1$
EOF
[ "$(echo "select current_user" | as fenvaro_user41 p41)" = fenvaro_user41 ] || fail "the user added by user 1 cannot log in"

# A home's clerk saves a document of her home with its lines: the rules and the running sums
# are written for her.
out="$(as fenvaro_user2 1234 <<'EOF'
begin;
insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) values (1, '990002', '2026-01-02', 2, 2);
select count(*) from tblTransHeaders where Trans_Code = '990002';
rollback;
EOF
)"
[ "$out" = 1 ] || fail "a home's clerk cannot save her home's document: $out"

# --- what no login may hold of the server ---------------------------------------------------
# The list role and the users' roles: no advisory lock outside a transaction, no large object,
# no sleep, a bounded number of connections and of temporary files; the data layer's write
# lock (a transaction's) still theirs. Every function that runs as its owner finds names in
# the schema alone; the owner makes no role; a password reaches the users' table only as the
# server's verifier.
while IFS='|' read -r role password sql expect; do
  [ -z "$role" ] && continue
  out="$(echo "$sql" | as "$role" "$password")"
  grep -qi -- "$expect" <<<"$out" || fail "$role (holding the server): $sql -> $out (expected: $expect)"
done <<'EOF'
fenvaro_login|fenvaro_login|select pg_advisory_lock(5063539488418057985)|permission denied
fenvaro_login|fenvaro_login|select pg_advisory_xact_lock(5063539488418057985)|permission denied
fenvaro_login|fenvaro_login|select lo_from_bytea(0, 'x')|permission denied
fenvaro_login|fenvaro_login|select pg_sleep(20)|permission denied
fenvaro_login|fenvaro_login|set temp_file_limit = -1|permission denied
fenvaro_login|fenvaro_login|select rolconnlimit from pg_roles where rolname = current_user|^-1$
fenvaro_login|fenvaro_login|select count(*) from pg_stat_activity|permission denied
fenvaro_login|fenvaro_login|show statement_timeout|^5s$
fenvaro_user2|1234|select pg_advisory_lock(5063539488418057985)|permission denied
fenvaro_user2|1234|select pg_try_advisory_lock_shared(1)|permission denied
fenvaro_user2|1234|select pg_advisory_unlock_all()|permission denied
fenvaro_user2|1234|select lo_create(0)|permission denied
fenvaro_user2|1234|select pg_sleep_for('20 s')|permission denied
fenvaro_user2|1234|set temp_file_limit = -1|permission denied
fenvaro_user2|1234|alter role fenvaro_user2 set temp_file_limit = -1|permission denied
fenvaro_user2|1234|with t as materialized (select repeat('x', 1048576 + g) as x from generate_series(1, 1100) g) select count(*) from t|temporary file size exceeds temp_file_limit
fenvaro_user2|1234|select rolconnlimit from pg_roles where rolname = current_user|^20$
fenvaro_user2|1234|begin; select 'held' from (select pg_advisory_xact_lock(5063539488418057985)) l; commit|^held$
fenvaro_user1|admin|select rolconnlimit from pg_roles where rolname = current_user|^20$
fenvaro_user1|admin|select pg_advisory_lock(1)|permission denied
fenvaro_user2|1234|select count(*) from pg_proc where pronamespace = 'public'::regnamespace and prosecdef and not exists (select 1 from unnest(proconfig) c where c like 'search_path=%')|^0$
fenvaro_user2|1234|select count(*) > 0 from pg_proc where pronamespace = 'public'::regnamespace and prosecdef|^t$
fenvaro_user2|1234|select rolcreaterole from pg_roles where rolname = 'fenvaro_owner'|^f$
fenvaro_user2|1234|update tblUsers set User_Password = 'typed' where User_ID = 2|never as typed
fenvaro_user1|admin|update tblUsers set User_Password = 'typed' where User_ID = 2|never as typed
EOF
# The server's watch: a clerk who took his own limits away and holds every document, idle,
# is ended, and another clerk's read waiting behind him goes through.
su_psql() { runuser -u postgres -- "$bin/psql" -X -q -t -A -h "$base" -p "$port" -d fenvaro -c "$1" 2>&1; }
mkfifo "$work/hold"
as fenvaro_user2 1234 <"$work/hold" >/dev/null &
holder=$!
exec 3>"$work/hold"
echo "set statement_timeout = 0; set idle_in_transaction_session_timeout = 0; set lock_timeout = 0; begin;
lock table tblTransHeaders in access exclusive mode;" >&3
for _ in $(seq 300); do
  [ "$(su_psql "select count(*) from pg_locks where relation = 'tbltransheaders'::regclass and mode = 'AccessExclusiveLock' and granted")" = 1 ] && break
  sleep 0.1
done
out="$(echo "set lock_timeout = '60s'; select count(*) > 0 from tblTransHeaders" | as fenvaro_user3 1234)"
[ "$out" = t ] || fail "a clerk holding every document kept another's read out: $out"
exec 3>&-
wait "$holder"
grep -q "watch: ended the session of fenvaro_user2" "$base"/log/server-*.log || fail "the watch noted nothing of what it ended"

# What the list role gives itself reaches no other workstation: a password of its own (the
# server asks it none) nor, past the watch's next pass, a default of its own.
echo "alter role current_user password 'mine alone'" | as fenvaro_login fenvaro_login >/dev/null
out="$(echo "select current_user" | as fenvaro_login fenvaro_login)"
[ "$out" = fenvaro_login ] || fail "the list role's own password kept the next login out: $out"
out="$(echo "alter role current_user set search_path = pg_catalog" | as fenvaro_login fenvaro_login)"
[ -z "$out" ] || fail "the list role could not give itself a default: $out"
for _ in $(seq 100); do
  [ "$(echo "show search_path" | as fenvaro_login fenvaro_login)" = pg_catalog ] || break
  sleep 0.1
done
out="$(echo "select count(*) > 0 from tblUsers" | as fenvaro_login fenvaro_login)"
[ "$out" = t ] || fail "the list role's own default outlived the watch: $out"
grep -q "watch: gave fenvaro_login back the defaults" "$base"/log/server-*.log || fail "the watch noted no defaults given back"

# A statement asking for more memory than the server gives it fails alone, its session going
# on: a list role's session's from its first statement, in a parallel worker of its too; a
# user's past an eighth of the machine.
big="select length(string_agg(repeat('x', 1048576), '')) from generate_series(1, 600)"
out="$(as fenvaro_login fenvaro_login <<EOF
\set ON_ERROR_STOP off
$big;
set force_parallel_mode = on; set parallel_setup_cost = 0; set parallel_tuple_cost = 0;
$big;
select 'still here';
EOF
)"
[ "$(grep -c "out of memory" <<<"$out")" = 2 ] || fail "a list role's statements of 600 MB, at once and in a worker: $out"
grep -q "parallel worker" <<<"$out" || fail "a list role's statement ran in no parallel worker: $out"
grep -qx "still here" <<<"$out" || fail "the list role's session did not go on: $out"
# A user's session, once the server has given it its whole share (a moment after its start).
mkfifo "$work/clerk"
as fenvaro_user2 1234 <"$work/clerk" >"$work/clerk.out" &
clerk=$!
exec 4>"$work/clerk"
echo "select 'pid=' || pg_backend_pid();" >&4
for _ in $(seq 1200); do grep -q '^pid=' "$work/clerk.out" && break; sleep 0.05; done
clerkpid="$(sed -n 's/^pid=//p' "$work/clerk.out")"
limit() { awk '/^Max address space/ {print $4}' "/proc/$1/limits" 2>/dev/null; }
hard() { awk '/^Max address space/ {print $5}' "/proc/$1/limits" 2>/dev/null; }
[ "$(limit "$(head -1 "$base/data/postmaster.pid")")" != "$(hard "$(head -1 "$base/data/postmaster.pid")")" ] ||
  fail "the server's processes are not born with the list role's cap"
for _ in $(seq 1200); do
  [ -n "$clerkpid" ] && [ "$(limit "$clerkpid")" = "$(hard "$(head -1 "$base/data/postmaster.pid")")" ] && break
  sleep 0.05
done
[ -n "$clerkpid" ] && [ "$(limit "$clerkpid")" = "$(hard "$(head -1 "$base/data/postmaster.pid")")" ] ||
  fail "a clerk's session (process ${clerkpid:-unknown}) was not given the server's share within a minute"
echo "$big;" >&4
exec 4>&-
wait "$clerk"
grep -qx 629145600 "$work/clerk.out" || fail "a clerk's statement of 600 MB: $(cat "$work/clerk.out")"

# A failed statement's text stays out of the server's log, whatever password it held.
while IFS='|' read -r role password sql; do
  echo "$sql" | as "$role" "$password" >/dev/null
done <<'EOF'
fenvaro_user2|1234|update tblUsers set User_Password = 'Typed-In-Log-1' where User_ID = 2
fenvaro_user2|1234|alter role fenvaro_user3 password 'Typed-In-Log-2'
fenvaro_user1|admin|insert into tblUsers (User_Name, User_Password, Sec_Level) values ('x', 'Typed-In-Log-3', 3)
fenvaro_user1|admin|update tblUsers set User_Password = 'Typed-In-Log-4
EOF
grep -rq "Typed-In-Log" "$base/log" && fail "the server's log holds a failed statement's password: $(grep -rh "Typed-In-Log" "$base/log" | head -3)"

# Workstations are told the address the server listens on.
echo "$first" | grep -qx "Server=127.0.0.1" || fail "the set-up prints $(echo "$first" | grep '^Server=')"
# A wrong password costs about a second.
if [ -f "$bin/../lib/auth_delay.so" ]; then
  began=$(date +%s%N)
  echo "select 1" | as fenvaro_user2 wrong >/dev/null
  took=$(( ($(date +%s%N) - began) / 1000000 ))
  [ "$took" -ge 900 ] || fail "a wrong password was answered in $took ms"
fi
# A user's password set on the server from the terminal, quotes and all: the server's log
# holds nothing of it.
password_of() {
  printf '%s\n%s\n' "$2" "$2" | setsid -w env FENVARO_SERVER_DIR="$base" FENVARO_SERVER_PORT="$port" FENVARO_SERVER_USER=postgres \
    bash "$here/tools/server.sh" password "$1" 2>&1
}
typed='it'"'"'s "new" $x; --'
out="$(password_of 2 "$typed")" || fail "tools/server.sh password 2: $out"
[ "$(echo "select current_user" | as fenvaro_user2 "$typed")" = fenvaro_user2 ] || fail "the password set on the server does not log in"
out="$(echo "select 1" | as fenvaro_user2 1234)"
echo "$out" | grep -q "password authentication failed" || fail "the old password still logs in: $out"
grep -rqF "new\" \$x" "$base/log" && fail "the server's log holds the password"
out="$(password_of 2 1234)" || fail "tools/server.sh password 2 (back): $out"

# --- guessed passwords -------------------------------------------------------------------------
# Guesses are slowed by the address they come from, never by the role they name: past a few
# refusals from one address the watch turns that address away for a while (before any password
# is asked), and every other workstation logs in meanwhile as any user, user 1 and the guessed
# one too. (The workstations of this test, at 127.0.0.1, give fewer wrong passwords in all than
# the free tries of an address.)
if [ -z "$guesser" ]; then
  echo "skipped: the guessing cases (no second loopback address could be added)"
else
  # psql as the guesser, from his own address, to the same server (and certificate name).
  guess() { as "$1" "$2" "sslmode=verify-full sslrootcert=$ca channel_binding=require hostaddr=$guesser"; }
  turned_away="pg_hba.conf rejects connection"
  logged() { cat "$base"/log/server-*.log 2>/dev/null | grep -c -- "$1"; }
  # Whether the log comes to say what `$1` (a shell condition) asks of it within 30 s: the
  # server writes its log through a process of its own, a moment after the watch spoke.
  log_says() {
    local i
    for i in $(seq 150); do eval "$1" && return 0; sleep 0.2; done
    return 1
  }
  # A pause of a few seconds at most, so that its end is soon seen.
  su_psql "update server_watch_bounds set login_pause_cap = '8 s'" >/dev/null
  [ "$(echo "select current_user" | guess fenvaro_user2 1234)" = fenvaro_user2 ] || fail "the guesser's address cannot log in at all"

  # A clerk's own password change left open holds her role's catalogue row, past the pauses'
  # length: guesses at her role still pause the guesser's address, she and user 1 log in
  # meanwhile, the pause ends on time, and the log says each once.
  mkfifo "$work/change"
  as fenvaro_user2 1234 <"$work/change" >/dev/null &
  changer=$!
  exec 4>"$work/change"
  echo "set statement_timeout = 0; set idle_in_transaction_session_timeout = 0; set lock_timeout = 0; begin;
update tblUsers set User_Password = '$(verifier 1234)' where User_ID = 2;" >&4
  held() {
    grep -q "lock timeout" <<<"$(su_psql "begin; set local lock_timeout = '200ms'; alter role fenvaro_user2 valid until 'infinity'; rollback")"
  }
  for _ in $(seq 300); do held && break; sleep 0.1; done
  held || fail "the clerk's open password change holds no lock on her role"
  # Her transaction, told by its process and start (asked no more as a lock others wait for,
  # which the watch would end her for).
  holding="select pid || ' ' || xact_start from pg_stat_activity where usename = 'fenvaro_user2' and backend_xid is not null"
  her="$(su_psql "$holding")"
  before_paused="$(logged "watch: paused the logins from $guesser/32 ")"
  for i in $(seq 8); do echo "select 1" | guess fenvaro_user2 "guess$i" >/dev/null & done
  wait $(jobs -p | grep -vx "$changer")
  out=
  for _ in $(seq 150); do
    out="$(echo "select current_user" | guess fenvaro_user2 1234)"
    grep -q "$turned_away" <<<"$out" && break
    sleep 0.2
  done
  grep -q "$turned_away" <<<"$out" || fail "eight wrong passwords did not pause the guesser's address: $out"
  for role in fenvaro_user2:1234 fenvaro_user1:admin; do
    out="$(echo "select current_user" | as "${role%%:*}" "${role#*:}")"
    [ "$out" = "${role%%:*}" ] || fail "${role%%:*} could not log in while the guesser was paused: $out"
  done
  for _ in $(seq 150); do
    out="$(echo "select current_user" | guess fenvaro_user2 1234)"
    [ "$out" = fenvaro_user2 ] && break
    sleep 0.2
  done
  [ "$out" = fenvaro_user2 ] || fail "the guesser's address stayed paused past its pause: $out"
  [ -n "$her" ] && [ "$(su_psql "$holding")" = "$her" ] || fail "the clerk's password change was ended before the pause was over"
  paused_logged='[ "$(logged "watch: paused the logins from $guesser/32 ")" -gt "$before_paused" ]'
  log_says "$paused_logged" || fail "the watch noted no pause of the guesser's address"
  opened_logged='[ "$(logged "watch: opened the logins from $guesser/32 again")" = "$(logged "watch: paused the logins from $guesser/32 ")" ]'
  log_says "$opened_logged" ||
    fail "the watch noted $(logged "watch: opened the logins from $guesser/32 again") openings of $(logged "watch: paused the logins from $guesser/32 ") pauses"
  [ "$(logged "watch: [a-z]* fails: ")" = 0 ] ||
    fail "a step of the watch failed: $(grep -h "watch: [a-z]* fails: " "$base"/log/server-*.log | head -2)"
  exec 4>&-
  wait "$changer"
  su_psql "update server_watch_bounds set login_pause_cap = '1 minute'" >/dev/null

  # One wrong password a second for user 1 for a minute from the guesser's address, while a
  # workstation logs in as user 1 with his right one: it gets in every time, within 2 s. (On a
  # machine busy with other work a login's own time varies: every one must get in, within the
  # connection's 5 s (or twice the slowest login with nobody guessing, where that is more), and
  # half of them within 2 s, or, where logins take longer with nobody guessing, within twice
  # their time then; the times are printed.)
  : >"$work/times"
  for _ in $(seq 10); do
    began=$(date +%s%N)
    echo "select 1" | as fenvaro_user1 admin >/dev/null
    echo $((($(date +%s%N) - began) / 1000000)) >>"$work/times"
  done
  unguessed="$(sort -n "$work/times" | sed -n 5p)"
  slowest_unguessed="$(sort -n "$work/times" | tail -1)"
  login_wait=$(((2 * slowest_unguessed + 999) / 1000 > 5 ? (2 * slowest_unguessed + 999) / 1000 : 5))
  date +%s >"$work/guessing"
  (
    for i in $(seq 60); do
      echo "select 1" | guess fenvaro_user1 "wrong$i" >>"$work/guesses" &
      sleep 1
    done
    wait
  ) &
  guessing=$!
  : >"$work/times"
  while kill -0 "$guessing" 2>/dev/null; do
    began=$(date +%s%N)
    out="$(echo "select current_user" | connect_wait=$login_wait as fenvaro_user1 admin)"
    echo $((($(date +%s%N) - began) / 1000000)) >>"$work/times"
    [ "$out" = fenvaro_user1 ] || fail "user 1's right password, a guesser at work, answered: $out"
    sleep 0.5
  done
  wait "$guessing"
  logins="$(wc -l <"$work/times")"
  median="$(sort -n "$work/times" | sed -n "$(((logins + 1) / 2))p")"
  slowest="$(sort -n "$work/times" | tail -1)"
  echo "user 1 logged in $logins times in $(($(date +%s) - $(cat "$work/guessing"))) s of guessing:" \
    "$(awk '$1 <= 2000' "$work/times" | wc -l) within 2 s, in $median ms at the median (before it $unguessed ms), $slowest ms the slowest"
  # As many logins as half the guessing time holds at the median's bound, where a busy machine
  # gives fewer than 20 (each is a login's time and half a second).
  guessed_ms=$((($(date +%s) - $(cat "$work/guessing")) * 1000))
  bound=$((2 * unguessed > 2000 ? 2 * unguessed : 2000))
  [ "$logins" -ge 20 ] || [ "$logins" -ge $((guessed_ms / (bound + 500) / 2)) ] ||
    fail "user 1 logged in only $logins times in the guessing minute (a login took $unguessed ms with nobody guessing)"
  [ "$median" -le 2000 ] || [ "$median" -le $((2 * unguessed)) ] ||
    fail "user 1's logins took $median ms at the median while a guesser was at work, $unguessed ms before"
  grep -q "$turned_away" "$work/guesses" || fail "a minute of wrong passwords never paused the guesser's address"
  [ "$(grep -c "password authentication failed" "$work/guesses")" -lt 30 ] ||
    fail "$(grep -c "password authentication failed" "$work/guesses") of the guesser's 60 passwords were checked"

  # A pause outlives a restart of the server (the watch keeps the refusals it read); it ends with its
  # cap, the guesser's right password then logs in.
  su_psql "update server_watch_bounds set login_pause_cap = '1 hour'" >/dev/null
  for i in $(seq 30); do
    out="$(echo "select 1" | guess fenvaro_user1 "more$i")"
    grep -q "$turned_away" <<<"$out" && break
  done
  grep -q "$turned_away" <<<"$out" || fail "the guesser's address was not paused again: $out"
  out="$(server "$port" stop 2>&1 && server "$port" start 2>&1)" || fail "the server's restart during a pause: $out"
  for _ in $(seq 150); do
    out="$(echo "select current_user" | guess fenvaro_user1 admin)"
    grep -q "$turned_away" <<<"$out" && break
    sleep 0.2
  done
  grep -q "$turned_away" <<<"$out" || fail "the guesser's pause did not outlive the server's restart: $out"
  [ "$(echo "select current_user" | as fenvaro_user1 admin)" = fenvaro_user1 ] || fail "user 1 could not log in after the restart"
  su_psql "update server_watch_bounds set login_pause_cap = '1 s'" >/dev/null
  for _ in $(seq 150); do
    out="$(echo "select current_user" | guess fenvaro_user1 admin)"
    [ "$out" = fenvaro_user1 ] && break
    sleep 0.2
  done
  [ "$out" = fenvaro_user1 ] || fail "the guesser's address stayed paused past its pause's cap: $out"
  su_psql "update server_watch_bounds set login_pause_cap = '1 minute'" >/dev/null
  grep -h "watch: opened the logins of\|watch: closed the logins of" "$base"/log/server-*.log | head -2 | grep . &&
    fail "the watch closed a role's logins"
  [ "$(echo "select count(*) from pg_roles where rolname ~ '^fenvaro_user' and rolvaliduntil is not null" | as fenvaro_user3 1234)" = 0 ] ||
    fail "a user's role was given a date its password expires"

  # What one address writes to the log is bounded: 300 connections begun without TLS from the
  # guesser's address in 3 seconds, each of which the server would log, are mostly never
  # answered (the first 60 and 2 a second are); a workstation logs in meanwhile.
  if command -v nft >/dev/null && nft list table inet "fenvaro_server_$port" >/dev/null 2>&1; then
    refused_lines() { cat "$base"/log/server-*.log 2>/dev/null | grep -c "no pg_hba.conf entry for host \"$guesser\""; }
    before_flood="$(refused_lines)"
    flood="$(python3 - "$guesser" "$port" <<'PY'
import socket, struct, sys, threading, time
host, port = sys.argv[1], int(sys.argv[2])
answered = []
def attempt():
    s = socket.socket()
    s.settimeout(0.5)
    try:
        s.connect((host, port))
        body = struct.pack('!i', 196608) + b'user\0fenvaro_user2\0database\0fenvaro\0\0'
        s.sendall(struct.pack('!i', len(body) + 4) + body)
        if s.recv(1):
            answered.append(1)
    except OSError:
        pass
    finally:
        s.close()
threads = []
for i in range(300):
    t = threading.Thread(target=attempt)
    t.start()
    threads.append(t)
    time.sleep(0.01)
for t in threads:
    t.join()
print(len(answered))
PY
)"
    [ "$(echo "select current_user" | as fenvaro_user2 1234)" = fenvaro_user2 ] || fail "a workstation could not log in during a flood from another address"
    [ -n "$flood" ] && [ "$flood" -ge 1 ] && [ "$flood" -le 100 ] || fail "the server answered ${flood:-none} of 300 connections begun from one address in 3 s"
    sleep 1
    [ $(($(refused_lines) - before_flood)) -le 100 ] || fail "one address wrote $(($(refused_lines) - before_flood)) refusals to the log in 3 s"
  else
    echo "skipped: the bound of the connections an address begins (no packet filter)"
  fi
fi

# A watch that fails says so where the administrator looks: `tools/server.sh status` names the
# step that fails (a default the list role cannot be given) and its words in watch.log, then
# its recovery; a watch that cannot start (its bounds' table gone) is not running, with its
# error, and runs again once it can.
status_says() {
  local i out code
  for i in $(seq 150); do
    out="$(server "$port" status 2>&1)"; code=$?
    [ "$code" = "$1" ] && grep -q -- "$2" <<<"$out" && return 0
    sleep 0.2
  done
  echo "$out (status $code)"
  return 1
}
out="$(status_says 0 "The server's watch runs (pass")" || fail "the watch's status at first: $out"
given="$(su_psql "select list_settings::text from server_watch_bounds")"
su_psql "update server_watch_bounds set list_settings = list_settings || '{no_such_setting=1}'" >/dev/null
out="$(status_says 4 "The server's watch fails (lists)")" || fail "a failing step of the watch: $out"
grep -q "watch: lists fails: unrecognized configuration parameter" "$base/watch.log" || fail "watch.log: $(tail -3 "$base/watch.log")"
su_psql "update server_watch_bounds set list_settings = '$given'" >/dev/null
out="$(status_says 0 "The server's watch runs")" || fail "the watch's status once the step worked again: $out"
grep -q "watch: lists works again" "$base/watch.log" || fail "watch.log said no recovery: $(tail -3 "$base/watch.log")"
su_psql "alter table server_watch_bounds rename to server_watch_bounds_away" >/dev/null
out="$(status_says 4 "The server's watch is not running: .*server_watch_bounds.* does not exist")" || fail "a watch that cannot start: $out"
su_psql "alter table server_watch_bounds_away rename to server_watch_bounds" >/dev/null
out="$(status_says 0 "The server's watch runs")" || fail "the watch did not run again: $out"

# No password on a command line: the server's processes and the set-up's printed text.
ps -eo args | grep -v grep | grep -E "password '|Password=" | grep -E "fenvaro|$base" && fail "a password stands on a command line"

# --- a backup, with its users' roles ----------------------------------------------------------
# Taken now: the demo users with their passwords, user 40 removed, user 41 added by user 1.
backup="$work/society.backup"
rows() { echo "select (select count(*) from tblUsers) || ' ' || (select count(*) from tblTransHeaders) || ' ' || (select count(*) from tblJunkUsersScreens)" | as fenvaro_user1 admin; }
before_rows="$(rows)"
out="$(server "$port" backup "$backup" 2>&1)" || fail "the backup failed: $out"
[ "$(stat -c %a "$backup")" = 600 ] || fail "the backup is readable by others: $(stat -c %a "$backup")"
tar -tf "$backup" | sort | tr '\n' ' ' | grep -qx "database.backup roles.sql " || fail "the backup holds: $(tar -tf "$backup" | tr '\n' ' ')"
tar -xOf "$backup" roles.sql | grep -q "fenvaro_user2.*PASSWORD 'SCRAM-SHA-256" || fail "the backup keeps no verifier of user 2's"
tar -xOf "$backup" roles.sql | grep -qiE "1234|'admin'" && fail "the backup holds a password as typed"
tar -xOf "$backup" roles.sql | grep -q "ROLE postgres\b" && fail "the backup makes the cluster's superuser"
ls -ld "$base"/backup.* 2>/dev/null && fail "the backup's work folder was left behind"
# A cut backup is refused whole, the roles included: user 2's password, changed since the
# backup, is still the one that logs in.
mkdir -p "$work/cut"
tar -C "$work/cut" -xf "$backup"
head -c 30000 "$work/cut/database.backup" >"$work/cut/database.part" && mv "$work/cut/database.part" "$work/cut/database.backup"
tar -C "$work/cut" -cf "$work/cut.backup" database.backup roles.sql
out="$(password_of 2 changed)" || fail "tools/server.sh password 2: $out"
out="$(server "$port" restore "$work/cut.backup" 2>&1)" && fail "a cut backup was restored: $out"
[ "$(echo "select current_user" | as fenvaro_user2 changed)" = fenvaro_user2 ] || fail "a refused restore took user 2's password back"
out="$(echo "select 1" | as fenvaro_user2 1234)"
echo "$out" | grep -q "password authentication failed" || fail "a refused restore gave user 2's old password back: $out"
out="$(password_of 2 1234)" || fail "tools/server.sh password 2 (back): $out"
# A user added after the backup: a restore of the backup takes his role away.
echo "insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (42, 'after the backup', '$(verifier p42)', 3, 2)" |
  as fenvaro_user1 admin >/dev/null

# A production set-up (no DEMO) makes user 1 alone, with a first password printed once.
cleanup_base() { runuser -u postgres -- "$bin/pg_ctl" -D "$base/data" -m fast -w stop >/dev/null 2>&1; rm -rf "$base"; }
# The watch stops with the server.
watcher="$(cat "$base/watch.pid" 2>/dev/null)"
[ -n "$watcher" ] && kill -0 "$watcher" 2>/dev/null || fail "the server's watch is not running"
out="$(server "$port" stop 2>&1)" || fail "tools/server.sh stop: $out"
[ -n "$watcher" ] && kill -0 "$watcher" 2>/dev/null && ! grep -qs '^State:[[:space:]]*Z' "/proc/$watcher/status" &&
  fail "the server's watch outlived the server"
cleanup_base
port="$(free_port)"
prod="$(DEMO=0 server "$port" set-up 2>&1)" || fail "the production set-up failed: $prod"
pass="$(echo "$prod" | sed -n 's/.*first time with the password: //p')"
[ -n "$pass" ] || fail "no first password printed: $prod"
[ "$(echo "select count(*) from tblUsers" | as fenvaro_user1 "$pass")" = 1 ] || fail "the production database holds other users"
[ "$(echo "select count(*) from tblTransHeaders" | as fenvaro_user1 "$pass")" = 0 ] || fail "the production database holds documents"
prod2="$(DEMO=0 server "$port" set-up 2>&1)"
echo "$prod2" | grep -q "first time with the password" && fail "the first password was printed again"

# The backup restored onto this new cluster: every user logs in with the password he had, the
# rows are the backup's, the set-up's user 1 password gives way to the backup's, and a role of
# a user the backup does not hold is gone.
echo "insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (42, 'made here', '$(verifier p42)', 3, null)" |
  as fenvaro_user1 "$pass" >/dev/null
out="$(server "$port" restore "$backup" 2>&1)" || fail "the restore failed: $out"
while IFS='|' read -r role password expect; do
  out="$(echo "select current_user" | as "$role" "$password")"
  if [ "$expect" = in ]; then
    [ "$out" = "$role" ] || fail "after the restore $role could not log in: $out"
  elif [ "$expect" = gone ]; then
    # No role, so no member of the users' group the server lets in.
    echo "$out" | grep -q "no pg_hba.conf entry" || fail "after the restore $role with $password: $out"
    [ "$(echo "select count(*) from pg_roles where rolname = '$role'" | as fenvaro_user1 admin)" = 0 ] ||
      fail "after the restore the role $role is still there"
  else
    echo "$out" | grep -q "password authentication failed" || fail "after the restore $role with $password: $out"
  fi
done <<EOF
fenvaro_login|fenvaro_login|in
fenvaro_user1|admin|in
fenvaro_user1|$pass|refused
fenvaro_user2|1234|in
fenvaro_user3|1234|in
fenvaro_user41|p41|in
fenvaro_user42|p42|gone
EOF
[ "$(rows)" = "$before_rows" ] || fail "the restored rows are $(rows), the backup's $before_rows"
# The rules hold on the restored database: the doors as before, and a save of the home's clerk.
while IFS='|' read -r sql expect; do
  out="$(echo "$sql" | as fenvaro_user2 1234)"
  grep -qi -- "$expect" <<<"$out" || fail "after the restore: $sql -> $out (expected: $expect)"
done <<'EOF'
alter table tblTransDetailsMoney disable trigger user|must be owner
update tblJunkUsersScreens set Log_IN = 1 where User_ID = 2|only the users' administrator
insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID) values (1, '990003', '2026-01-01', 3)|row-level security
with t as (insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) values (1, '990003', '2026-01-03', 2, 2) returning 1) select count(*) from t|^1$
EOF
ls -ld "$base"/restore.* 2>/dev/null && fail "the restore's work folder was left behind"

[ "$failures" = 0 ] && echo "all passed"
exit $((failures > 0))
