#!/usr/bin/env bash
# Backs a server database up to a file, or puts a backup back, with PostgreSQL's own programs.
# The cluster is the one the client library's environment names (PGHOST, PGPORT, PGUSER);
# tools/server.sh runs it for Fenvaro's cluster as its superuser.
#
#   tools/database-backup.sh backup DATABASE FILE
#       the whole database (schema, rows, rights) in PostgreSQL's custom format, to FILE
#       (readable by its owner alone), written under another name first and renamed when whole.
#   tools/database-backup.sh restore DATABASE FILE [ROLES]
#       the backup into a new database, all or nothing (one transaction, stopping at the first
#       error): only when it is whole does it take DATABASE's name; the database it replaces is
#       kept beside it as DATABASE_before_restore_<date and time>. The workstations connected
#       to it lose their connection and connect to the restored one at their next action.
#       ROLES, a file of SQL that sets the cluster's roles as the backup had them, runs in the
#       transaction that gives the restored database its name: the roles change with it, or
#       neither does.
set -euo pipefail

die() { echo "database-backup: $*" >&2; exit 1; }
[ $# -eq 3 ] || { [ $# -eq 4 ] && [ "$1" = restore ]; } || die "usage: $0 backup DATABASE FILE | restore DATABASE FILE [ROLES]"
command="$1" database="$2" file="$3" roles="${4:-}"
[[ "$database" =~ ^[a-z_][a-z0-9_]*$ ]] || die "the database name must be plain lower-case letters, digits and _"

bindir="${FENVARO_PG_BINDIR:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}"
[ -x "$bindir/pg_dump" ] || die "PostgreSQL's programs are not installed"
psql_() { PGOPTIONS="-c client_min_messages=warning" "$bindir/psql" -X -q -t -A -v ON_ERROR_STOP=1 "$@"; }
exists() { [ -n "$(psql_ -d postgres -c "select 1 from pg_database where datname = '$1'")" ]; }

backup() {
  exists "$database" || die "there is no database $database"
  local partial="$file.partial"
  (umask 077; "$bindir/pg_dump" --format=custom --file="$partial" --dbname="$database") || {
    rm -f "$partial"
    die "the backup failed; nothing was written to $file"
  }
  mv -f "$partial" "$file"
  echo "Backed up $database to $file ($(du -h "$file" | cut -f1))."
}

restore() {
  [ -r "$file" ] || die "cannot read $file"
  [ -z "$roles" ] || [ -r "$roles" ] || die "cannot read $roles"
  "$bindir/pg_restore" --list "$file" >/dev/null 2>&1 || die "$file is no backup of a database"
  # What the backup says of its database: its name, owner, settings and rights.
  local header archived owner
  header="$("$bindir/pg_restore" --create --schema-only --file=- "$file" | grep -E '^(CREATE DATABASE|ALTER DATABASE|ALTER ROLE .* IN DATABASE|GRANT .* ON DATABASE|REVOKE .* ON DATABASE) ' || true)"
  archived="$(sed -n 's/^CREATE DATABASE \([^ ]*\) .*/\1/p' <<<"$header" | head -1)"
  [ -n "$archived" ] || die "$file names no database"
  owner="$(sed -n "s/^ALTER DATABASE $archived OWNER TO \(.*\);\$/\1/p" <<<"$header" | head -1)"
  if [ -z "$owner" ] || [ -z "$(psql_ -d postgres -c "select 1 from pg_roles where quote_ident(rolname) = '$owner'")" ]; then
    owner="$(psql_ -d postgres -c "select quote_ident(current_user)")"
  fi

  local fresh="${database}_restoring"
  psql_ -d postgres -c "drop database if exists $fresh"
  psql_ -d postgres -c "create database $fresh owner $owner encoding 'UTF8' template template0"
  if ! "$bindir/pg_restore" --single-transaction --exit-on-error --dbname="$fresh" "$file"; then
    psql_ -d postgres -c "drop database if exists $fresh"
    die "the backup could not be restored; $database is as it was"
  fi
  # The database's own settings and rights, as the backup holds them, under its new name.
  local props
  props="$({ grep -vE '^(CREATE DATABASE|ALTER DATABASE [^ ]* OWNER TO) ' <<<"$header" || true; } | sed "s/ DATABASE $archived\([ ;]\)/ DATABASE $fresh\1/")"
  if [ -n "$props" ] && ! psql_ -d postgres <<<"$props"; then
    psql_ -d postgres -c "drop database if exists $fresh"
    die "the rights of the restored database could not be set; $database is as it was"
  fi

  # The names change, and the roles with them, in one transaction.
  local switch=() kept=""
  if exists "$database"; then
    kept="${database}_before_restore_$(date +%Y%m%d_%H%M%S)"
    psql_ -d postgres -c "alter database $database allow_connections false"
    local waited=0
    while [ -n "$(psql_ -d postgres -c "select pg_terminate_backend(pid) from pg_stat_activity where datname = '$database' and pid <> pg_backend_pid()")" ]; do
      if [ $((waited += 1)) -gt 50 ]; then
        psql_ -d postgres -c "alter database $database allow_connections true"
        psql_ -d postgres -c "drop database if exists $fresh"
        die "the workstations' sessions on $database did not end; $database is as it was"
      fi
      sleep 0.2
    done
    switch+=(-c "alter database $database rename to $kept")
  fi
  switch+=(-c "alter database $fresh rename to $database")
  [ -z "$roles" ] || switch+=(-f "$roles")
  if ! psql_ -d postgres -1 "${switch[@]}"; then
    [ -z "$kept" ] || psql_ -d postgres -c "alter database $database allow_connections true"
    psql_ -d postgres -c "drop database if exists $fresh"
    die "the restored database could not take its place; $database and the roles are as they were"
  fi
  if [ -n "$kept" ]; then
    # The kept database takes no connection, as none of the workstations' must reach it.
    echo "The database it replaces is kept as $kept (drop it once the restored one is checked:"
    echo "  dropdb $kept)."
  fi
  echo "Restored $database from $file."
}

case "$command" in
  backup) backup ;;
  restore) restore ;;
  *) die "unknown command $command (backup, restore)" ;;
esac
