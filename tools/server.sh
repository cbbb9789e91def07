#!/usr/bin/env bash
# The database server every workstation of the society shares, on this machine (run as root).
#
#   tools/server.sh [set-up]   installs PostgreSQL when missing, makes the cluster, starts it,
#                              makes the database "fenvaro" with the program's schema and demo
#                              rows, and prints the settings a workstation needs
#   tools/server.sh start      starts the cluster (after a reboot: it is no system service)
#   tools/server.sh stop       stops it (workstations then show the connection message)
#   tools/server.sh status     whether it runs
#   tools/server.sh backup FILE   the database, whole, to FILE (PostgreSQL's custom format)
#   tools/server.sh restore FILE  FILE back as the database, all or nothing; the database it
#                              replaces is kept beside it (tools/database-backup.sh)
#
# `make server` builds the set-up program and runs the set-up. Running it again changes nothing
# but starting the cluster when it is stopped; it prints the same settings.
#
# Where (environment, optional): FENVARO_SERVER_DIR (/var/lib/fenvaro-server), FENVARO_SERVER_PORT
# (5432), FENVARO_SETUP_PROGRAM (the set-up program; build/release/bin/FenvaroSetUpDatabase).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base="${FENVARO_SERVER_DIR:-/var/lib/fenvaro-server}"
port="${FENVARO_SERVER_PORT:-5432}"
setup="${FENVARO_SETUP_PROGRAM:-$here/build/release/bin/FenvaroSetUpDatabase}"
owner=fenvarodb     # the unprivileged system user the server runs as
database=fenvaro
login=fenvaro       # the role the workstations log in as
data="$base/data"
log="$base/server.log"
passfile="$base/workstation.password"

die() { echo "server: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "run as root (sudo make server)"

bindir() { ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1; }

install_server() {
  [ -n "$(bindir)" ] && [ -x "$(bindir)/initdb" ] && return
  echo "Installing PostgreSQL"
  # The package makes no cluster and starts no service of its own: this script's cluster is
  # the one the workstations use.
  mkdir -p /etc/postgresql-common/createcluster.d
  echo "create_main_cluster = false" >/etc/postgresql-common/createcluster.d/no-main-cluster.conf
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends postgresql postgresql-client
  [ -x "$(bindir)/initdb" ] || die "PostgreSQL could not be installed"
}

as_owner() { (cd / && runuser -u "$owner" -- "$@"); }
pg_ctl_() { as_owner "$(bindir)/pg_ctl" -D "$data" "$@"; }
running() { [ -f "$data/PG_VERSION" ] && pg_ctl_ status >/dev/null 2>&1; }

start() {
  [ -f "$data/PG_VERSION" ] || die "no cluster in $data: run the set-up first"
  if running; then echo "The database server is running (port $port)."; return; fi
  pg_ctl_ -l "$log" -w -t 120 -s start || die "the server did not start; see $log"
  echo "The database server is running (port $port)."
}

stop() {
  if ! running; then echo "The database server is not running."; return; fi
  pg_ctl_ -m fast -w -t 120 -s stop
  echo "The database server is stopped."
}

# Runs SQL as the cluster's superuser through its socket.
psql_() { as_owner "$(bindir)/psql" -X -q -t -A -h "$base" -p "$port" -d postgres -v ON_ERROR_STOP=1 "$@"; }

set_up() {
  install_server
  if ! id "$owner" >/dev/null 2>&1; then
    useradd --system --home-dir "$base" --no-create-home --shell /usr/sbin/nologin "$owner"
  fi
  mkdir -p "$base"
  chown "$owner": "$base"
  chmod 750 "$base"
  if [ ! -f "$data/PG_VERSION" ]; then
    echo "Making the cluster in $data"
    # The superuser is the server's own system user, over the socket only; workstations log in
    # with a password over the network. Text in UTF-8; Arabic order comes from the database's
    # own ICU collation.
    as_owner "$(bindir)/initdb" -D "$data" -U "$owner" -E UTF8 --locale=C.UTF-8 \
      --auth-local=peer --auth-host=scram-sha-256 >/dev/null
    cat >>"$data/postgresql.conf" <<EOF

# Fenvaro's server (tools/server.sh)
listen_addresses = '*'
port = $port
unix_socket_directories = '$base'
EOF
    cat >>"$data/pg_hba.conf" <<EOF
# Fenvaro's workstations, from any address, with the password
host    $database    $login    0.0.0.0/0    scram-sha-256
host    $database    $login    ::/0         scram-sha-256
EOF
  fi
  start

  # The workstations' role, its password kept for the next run (root's eyes only).
  local password
  if [ -s "$passfile" ]; then
    password="$(cat "$passfile")"
  else
    password="$(tr -dc 'A-Za-z0-9' </dev/urandom | head -c 24 || true)"
    (umask 077; printf '%s\n' "$password" >"$passfile")
  fi
  if [ -z "$(psql_ -c "select 1 from pg_roles where rolname = '$login'")" ]; then
    psql_ -c "create role $login login password '$password'"
  else
    psql_ -c "alter role $login password '$password'"
  fi
  if [ -z "$(psql_ -c "select 1 from pg_database where datname = '$database'")" ]; then
    psql_ -c "create database $database owner $login encoding 'UTF8' template template0"
  fi

  [ -x "$setup" ] || die "the set-up program $setup is not built (make server builds it)"
  echo "Making the schema and the demo rows"
  printf 'Provider=PostgreSQL;Host=127.0.0.1;Port=%s;Database=%s;User ID=%s;Password=%s\n' \
    "$port" "$database" "$login" "$password" | "$setup"

  local address
  address="$(hostname -I 2>/dev/null | awk '{print $1}')"
  [ -n "$address" ] || address="$(hostname -f)"
  cat <<EOF

Fenvaro's database is ready on this machine ($address, port $port).
On each workstation, as the user who runs Fenvaro, add these lines to
~/.config/Fenvaro/Vavedidezo Project.ini (for every user of the workstation at once, as root:
/etc/xdg/Fenvaro/Vavedidezo Project.ini) with this command, then start Fenvaro (make run):

mkdir -p ~/.config/Fenvaro && printf '%s\n' '[Database]' 'Server=$address' 'Port=$port' 'Name=$database' 'Login=$login' 'Password=$password' >>~/.config/Fenvaro/'Vavedidezo Project.ini'

Stop and start the server with: sudo tools/server.sh stop / sudo tools/server.sh start
EOF
}

# Backs the database up to a file, or puts a backup back (tools/database-backup.sh), as the
# cluster's superuser over its socket. The file is the caller's (root's): the server's system
# user works on a copy in the cluster's folder.
backup() {
  local file="${1:-}"
  [ -n "$file" ] || die "usage: tools/server.sh backup FILE"
  running || die "the database server is not running: tools/server.sh start"
  local work
  work="$(mktemp -d "$base/backup.XXXXXX")"
  chown "$owner": "$work"
  if as_owner env PGHOST="$base" PGPORT="$port" PGUSER="$owner" FENVARO_PG_BINDIR="$(bindir)" \
      "$here/tools/database-backup.sh" backup "$database" "$work/backup" \
     && (umask 077; cp "$work/backup" "$file.partial") && mv -f "$file.partial" "$file"; then
    rm -rf "$work"
    echo "The backup is $file: keep a copy away from this machine."
  else
    rm -rf "$work" "$file.partial"
    die "the backup failed; nothing was written to $file"
  fi
}

restore() {
  local file="${1:-}"
  [ -n "$file" ] || die "usage: tools/server.sh restore FILE"
  [ -r "$file" ] || die "cannot read $file"
  running || die "the database server is not running: tools/server.sh start"
  local work
  work="$(mktemp -d "$base/restore.XXXXXX")"
  cp "$file" "$work/backup"
  chown -R "$owner": "$work"
  chmod -R go-rwx "$work"
  local status=0
  as_owner env PGHOST="$base" PGPORT="$port" PGUSER="$owner" FENVARO_PG_BINDIR="$(bindir)" \
    "$here/tools/database-backup.sh" restore "$database" "$work/backup" || status=$?
  rm -rf "$work"
  return "$status"
}

case "${1:-set-up}" in
  set-up) set_up ;;
  start) start ;;
  stop) stop ;;
  status) if running; then echo "running (port $port)"; else echo "stopped"; exit 3; fi ;;
  backup) backup "${2:-}" ;;
  restore) restore "${2:-}" ;;
  *) die "unknown command $1 (set-up, start, stop, status, backup FILE, restore FILE)" ;;
esac
