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
cleanup() {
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
  FENVARO_SERVER_DIR="$base" FENVARO_SERVER_PORT="$1" FENVARO_SERVER_USER=postgres FENVARO_SERVER_LISTEN=127.0.0.1 \
    FENVARO_SERVER_NETWORKS="127.0.0.1/32 ::1/128" FENVARO_SERVER_NAMES=localhost FENVARO_SETUP_PROGRAM="$setup" \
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
# The list role's login asks no password (it is public): no channel binds it.
as() {
  local role="$1" password="$2" extra="${3:-sslmode=verify-full sslrootcert=$ca channel_binding=require}"
  [ "$role" = fenvaro_login ] && [ -z "${3:-}" ] && extra="sslmode=verify-full sslrootcert=$ca"
  PGPASSWORD="$password" PGCONNECT_TIMEOUT=5 psql -X -q -t -A -v ON_ERROR_STOP=1 \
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
fenvaro_login|fenvaro_login|select rolconnlimit from pg_roles where rolname = current_user|^30$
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
# on: a list role's session's as soon as it started, a user's past an eighth of the machine.
mkfifo "$work/lists"
as fenvaro_login fenvaro_login <"$work/lists" >"$work/lists.out" &
lister=$!
exec 4>"$work/lists"
echo "\set ON_ERROR_STOP off
select 'pid=' || pg_backend_pid();" >&4
for _ in $(seq 100); do grep -q '^pid=' "$work/lists.out" && break; sleep 0.05; done
listpid="$(sed -n 's/^pid=//p' "$work/lists.out")"
limit() { awk '/^Max address space/ {print $4}' "/proc/$1/limits" 2>/dev/null; }
for _ in $(seq 100); do
  [ -n "$listpid" ] && [ "$(limit "$listpid")" != "$(limit "$(head -1 "$base/data/postmaster.pid")")" ] && break
  sleep 0.05
done
echo "select length(string_agg(repeat('x', 1048576), '')) from generate_series(1, 900);" >&4
echo "select 'still here';" >&4
exec 4>&-
wait "$lister"
grep -q "out of memory" "$work/lists.out" || fail "a list role's statement took 900 MB: $(cat "$work/lists.out")"
grep -qx "still here" "$work/lists.out" || fail "the list role's session did not go on: $(cat "$work/lists.out")"
out="$(echo "select length(string_agg(repeat('x', 1048576), '')) from generate_series(1, 600)" | as fenvaro_user2 1234)"
[ "$out" = 629145600 ] || fail "a clerk's statement of 600 MB: $out"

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

# Failed logins slowed per role. Eight guessers at once against each of two clerks' roles (one
# whose password has a date it expires, one without): past the first few refusals the watch
# closes the role's logins for a while. While they are closed the right password fails with the
# very message a wrong one gets, and another user logs in meanwhile. The pause outlives a restart
# of the server; after it the right password logs in and each role's own date is as it was.
# The watch reads the log once a second, so which of the guessers' tries come before the pause
# is left open; what is checked is the closed role's answer, seen closed before and after it.
echo "insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values
  (43, 'guessed 43', '$(verifier right43)', 3, 2), (44, 'guessed 44', '$(verifier right44)', 3, 2)" | as fenvaro_user1 admin >/dev/null
su_psql "alter role fenvaro_user43 valid until '2099-06-30 12:00:00+00'" >/dev/null
valid_until() { echo "select coalesce(rolvaliduntil::text, 'none') from pg_roles where rolname = 'fenvaro_user$1'" | as fenvaro_user3 1234; }
closed() { [ "$(echo "select coalesce(rolvaliduntil < now(), false) from pg_roles where rolname = 'fenvaro_user$1'" | as fenvaro_user3 1234)" = t ]; }
own43="$(valid_until 43)"
[ "$(valid_until 44)" = none ] || fail "a new user's role has a date its password expires: $(valid_until 44)"
wrong44="$(echo "select 1" | as fenvaro_user44 wrong)"
guess() {
  local i
  for i in $(seq 10); do echo "select 1" | as "fenvaro_user$1" "guess$i" >/dev/null; done
}
for u in 43 44; do for w in $(seq 8); do guess "$u" & done; done
wait
for u in 43 44; do
  for _ in $(seq 30); do
    grep -q "watch: closed the logins of fenvaro_user$u" "$base"/log/server-*.log && break
    sleep 1
  done
  grep -q "watch: closed the logins of fenvaro_user$u" "$base"/log/server-*.log || fail "the watch noted no pause of user $u"
  sleep 2  # every guess's line read by the watch: only the tries below move the role now
  # A pause may end before it is looked at (its length grows with the refusals the server
  # checked): then a few more wrong tries close the role again.
  seen=
  for _ in $(seq 20); do
    if closed "$u"; then
      out="$(echo "select current_user" | as "fenvaro_user$u" "right$u")"
      if closed "$u"; then seen=1; break; fi
    else
      for i in $(seq 8); do echo "select 1" | as "fenvaro_user$u" "again$i" >/dev/null; done
      sleep 2
    fi
  done
  [ -n "$seen" ] || fail "user $u's logins were never seen closed"
  [ "$out" = "${wrong44//fenvaro_user44/fenvaro_user$u}" ] ||
    fail "user $u's right password, his logins closed, answered: $out"
done
[ "$(echo "select current_user" | as fenvaro_user3 1234)" = fenvaro_user3 ] || fail "another user could not log in during the pause"
out="$(server "$port" stop 2>&1 && server "$port" start 2>&1)" || fail "the server's restart during a pause: $out"
for u in 43 44; do
  for _ in $(seq 40); do
    out="$(echo "select current_user" | as "fenvaro_user$u" "right$u")"
    [ "$out" = "fenvaro_user$u" ] && break
    sleep 5
  done
  [ "$out" = "fenvaro_user$u" ] || fail "user $u's right password, the pause over, answered: $out"
done
[ "$(valid_until 43)" = "$own43" ] || fail "user 43's role expires at $(valid_until 43) after the pause, $own43 before"
[ "$(valid_until 44)" = none ] || fail "user 44's role expires at $(valid_until 44) after the pause, never before"
echo "delete from tblUsers where User_ID in (43, 44)" | as fenvaro_user1 admin >/dev/null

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
