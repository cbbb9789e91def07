#!/usr/bin/env bash
# The database server every workstation of the society shares, on this machine (run as root).
#
#   tools/server.sh [set-up]   installs PostgreSQL when missing, makes the cluster, its
#                              certificate authority and certificate, starts it, makes the
#                              database "fenvaro" with the program's schema, the roles of its
#                              users, and prints what a workstation needs
#   tools/server.sh start      starts the cluster (after a reboot: it is no system service)
#   tools/server.sh stop       stops it (workstations then show the connection message)
#   tools/server.sh status     whether it runs, and its watch (4: the server runs, its watch
#                              does not, or a step of it fails; $base/watch.log says why)
#   tools/server.sh backup FILE   the database, whole, and the roles of its users with their
#                              password verifiers, to FILE (readable by root alone)
#   tools/server.sh restore FILE  FILE back as the database, all or nothing, its users' roles
#                              made again with their passwords (also on a new machine, after
#                              the set-up); the database it replaces is kept beside it
#                              (tools/database-backup.sh). The roles change only once the
#                              database came back whole, in the transaction that puts it in place
#   tools/server.sh password USER  sets program user USER's password (his number, e.g. 1, for
#                              user 1 who forgot his own), read twice from the terminal; the
#                              server gets its verifier, never the password
#
# Beside the server runs its watch (tools/server-watch.sql, as the cluster's superuser), started
# and stopped with it: it ends what a login holds past the bounds tools/server-roles.sql sets,
# whatever the login set for itself, and pauses the logins from an address that guessed
# passwords (the server's pg_hba.conf is the watch's to write, from fenvaro-hba.conf).
#
# `make server` builds the set-up program and runs the set-up. Running it again changes nothing
# but what its settings changed (port, networks, names) and starting the cluster when it is
# stopped; it prints the same settings. A database just made holds the main administration and
# user 1, whose first password is printed once; `make server DEMO=1` (FENVARO_DEMO=1) makes it
# with the demo rows instead.
#
# Where (environment, optional):
#   FENVARO_SERVER_DIR       the server's folder (/var/lib/fenvaro-server)
#   FENVARO_SERVER_PORT      its port (5432), taken on every run
#   FENVARO_SERVER_NETWORKS  the networks workstations connect from, e.g. "192.168.1.0/24"
#                            (default: this machine and the networks of its own interfaces)
#   FENVARO_SERVER_NAMES     more names or addresses the certificate holds (default: this
#                            machine's names and the addresses of its interfaces)
#   FENVARO_SERVER_LISTEN    the addresses it listens on, comma-separated (default: localhost
#                            and the addresses of this machine's interfaces)
#   FENVARO_SERVER_USER      the system user the server runs as (fenvarodb, made when missing)
#   FENVARO_SERVER_SESSION_MEMORY  the memory each of the server's processes may take, in MB
#                            (an eighth of the machine's, at least 1024 and at most 4096)
#   FENVARO_SETUP_PROGRAM    the set-up program (build/release/bin/FenvaroSetUpDatabase)
# No password is ever given on a command line: they go through files only root reads, or a
# pipe.
set -euo pipefail
umask 077

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base="${FENVARO_SERVER_DIR:-/var/lib/fenvaro-server}"
port="${FENVARO_SERVER_PORT:-5432}"
setup="${FENVARO_SETUP_PROGRAM:-$here/build/release/bin/FenvaroSetUpDatabase}"
owner="${FENVARO_SERVER_USER:-fenvarodb}" # the unprivileged system user the server runs as
database=fenvaro
schema_owner="${database}_owner" # owns the tables; reached over the socket only
data="$base/data"
log="$base/server.log"
tls="$base/authority" # the certificate authority: its key never leaves this folder
ownerpass="$base/owner.password"

die() { echo "server: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "run as root (sudo make server)"
[[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] || die "FENVARO_SERVER_PORT is no port: $port"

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
# The port the running server took, from its lock file.
running_port() { sed -n 4p "$data/postmaster.pid" 2>/dev/null; }

start() {
  [ -f "$data/PG_VERSION" ] || die "no cluster in $data: run the set-up first"
  if running; then
    limit_connections "$(running_port)"
    watching || start_watch
    echo "The database server is running (port $(running_port))."
    return
  fi
  rotate_start_log
  rules_without_pauses
  # Each of the server's processes takes at most its share of the machine's memory (PostgreSQL
  # bounds no statement's): a statement asking for more fails alone, its session and every
  # other going on.
  as_owner prlimit --as="$(session_memory)" -- "$(bindir)/pg_ctl" -D "$data" -l "$log" -w -t 120 -s start ||
    die "the server did not start; see $log and $base/log"
  limit_connections "$(running_port)"
  start_watch
  echo "The database server is running (port $(running_port))."
}

stop() {
  stop_watch
  if ! running; then echo "The database server is not running."; return; fi
  unlimit_connections "$(running_port)"
  pg_ctl_ -m fast -w -t 120 -s stop
  echo "The database server is stopped."
}

# How often one address may begin a connection, which PostgreSQL does not bound: every attempt
# it refuses (without TLS, for a database or role no rule names, from a paused address) writes
# its line to the log (about 600 bytes with the JSON one), as fast as a client sends them; one
# address made 800 a second. The machine's packet filter lets each address (but this machine's
# own loopback) begin 2 connections a second to the server's port, 60 at once after a quiet
# half minute; a client past that waits for its own next try (a workstation's login makes a few).
# One address so writes about 100 MB of log a day at most, a week's files 0.75 GB.
limit_connections() {
  local table="fenvaro_server_$1"
  if ! command -v nft >/dev/null; then
    echo "server: nft is missing: how often an address connects is not bounded (apt-get install nftables)" >&2
    return 0
  fi
  nft -f - <<EOF || echo "server: the packet filter refused the bound of connections an address begins" >&2
add table inet $table
delete table inet $table
table inet $table {
  set from4 { type ipv4_addr; flags dynamic, timeout; timeout 1m; size 65536; }
  set from6 { type ipv6_addr; flags dynamic, timeout; timeout 1m; size 65536; }
  chain input {
    type filter hook input priority filter; policy accept;
    ip saddr 127.0.0.1 accept
    ip6 saddr ::1 accept
    tcp dport $1 tcp flags & (syn | ack) == syn add @from4 { ip saddr limit rate over 2/second burst 60 packets } drop
    tcp dport $1 tcp flags & (syn | ack) == syn add @from6 { ip6 saddr limit rate over 2/second burst 60 packets } drop
  }
}
EOF
}
unlimit_connections() {
  command -v nft >/dev/null && nft delete table inet "fenvaro_server_$1" 2>/dev/null || true
}

# The address space each process of the server may take, in bytes: FENVARO_SERVER_SESSION_MEMORY
# (in MB), else an eighth of the machine's memory, at least 1 GB and at most 4 GB. The largest
# report at a million documents keeps what exceeds its memory in temporary files.
session_memory() {
  local mb="${FENVARO_SERVER_SESSION_MEMORY:-}"
  if ! [[ "$mb" =~ ^[0-9]+$ ]]; then
    mb=$(($(awk '/^MemTotal:/ {print $2}' /proc/meminfo) / 1024 / 8))
    [ "$mb" -ge 1024 ] || mb=1024
    [ "$mb" -le 4096 ] || mb=4096
  fi
  echo $((mb * 1024 * 1024))
}

# The list role's sessions read the login's three short lists: each may take no more memory
# than that needs (the size of the server's own process and 128 MB), whatever it sends, from
# its first statement, its parallel workers too. Every process the server starts is born with
# that cap (the server's own is lowered to it); within a moment of its start every other one
# (a user's session or a worker of one, the server's own helpers) is given the server's whole
# share back, which a session's first moments never need.
cap_lists() {
  local cap full main size pid title leader stat
  local -A judged=()
  while [ -f "$data/postmaster.pid" ]; do
    main="$(head -1 "$data/postmaster.pid" 2>/dev/null || true)"
    size="$(awk '/^VmSize:/ {print $2}' "/proc/$main/status" 2>/dev/null || true)"
    full="$(awk '/^Max address space/ {print $5}' "/proc/$main/limits" 2>/dev/null || true)"
    if [[ "$size" =~ ^[0-9]+$ ]] && [[ "$full" =~ ^[0-9]+$ ]]; then
      cap=$(((size + 131072) * 1024))
      # (as the server's own user: lowering a limit of one's own process, or raising it up to
      # its hard limit, needs no privilege)
      [ "$(awk '/^Max address space/ {print $4}' "/proc/$main/limits" 2>/dev/null)" = "$cap" ] ||
        as_owner prlimit --pid "$main" --as="$cap:" 2>/dev/null || true
      [ "${#judged[@]}" -lt 100000 ] || judged=()
      for pid in $(pgrep -P "$main" 2>/dev/null); do
        read -r -a stat <"/proc/$pid/stat" 2>/dev/null || continue
        [ -z "${judged[$pid@${stat[21]}]:-}" ] || continue
        IFS= read -r -d '' title <"/proc/$pid/cmdline" 2>/dev/null || true
        case "$title" in
          "postgres: ${database}_login "*) as_owner prlimit --pid "$pid" --as="$cap:$cap" 2>/dev/null || continue ;;
          "postgres: parallel worker for PID "*)
            leader="${title#postgres: parallel worker for PID }"
            leader="${leader%% *}"
            IFS= read -r -d '' title <"/proc/$leader/cmdline" 2>/dev/null || title=
            case "$title" in
              "postgres: ${database}_login "* | "") as_owner prlimit --pid "$pid" --as="$cap:$cap" 2>/dev/null || continue ;;
              "postgres: "*) as_owner prlimit --pid "$pid" --as="$full:" 2>/dev/null || continue ;;
              *) continue ;; # its leader's name not told yet
            esac ;;
          "postgres: "*) as_owner prlimit --pid "$pid" --as="$full:" 2>/dev/null || continue ;;
          *) continue ;; # a session not yet told whose it is: judged on a later round
        esac
        judged[$pid@${stat[21]}]=1
      done
    fi
    sleep 0.2
  done
}

# The watch: tools/server-watch.sql in the database for as long as the server runs, begun
# again whenever its session ends (a restore ends every session of the database; before the
# set-up's first run there is no database to watch yet). It runs in a session of its own, its
# process group named by $base/watch.pid, and the watch's SQL lets one watch run at a time.
# What the watch says (a step that fails, and works again) and why it stopped go to
# $base/watch.log, each line with its time (a stop said again the same way is not repeated), and
# `tools/server.sh status` shows them.
watch_loop() {
  echo "$$" >"$base/watch.pid"
  cap_lists &
  local said="" line last status
  while running; do
    last=""
    # (Its warnings as they come; the rest, an error and its context, once it stopped.)
    while IFS= read -r line; do
      if [[ "$line" == *"WARNING:"* ]]; then
        watch_note "${line#*WARNING:  }"
      elif [ -z "$last" ] && [[ "$line" == *"ERROR:"* || "$line" == *"FATAL:"* || "$line" == *"psql:"* ]]; then
        last="${line#*: ERROR:  }"
      fi
    done < <(psql_ -d "$database" <"$here/tools/server-watch.sql" 2>&1 >/dev/null; echo "psql: ended with status $?")
    if [ "$last" != "$said" ]; then
      watch_note "the watch stopped: $last"
      said="$last"
    fi
    sleep 5
  done
  rm -f "$base/watch.pid"
}
watch_note() {
  printf '%s %s\n' "$(date -u '+%F %T UTC')" "$1" >>"$base/watch.log"
  # The last 1 MB at most.
  if [ "$(stat -c %s "$base/watch.log" 2>/dev/null || echo 0)" -gt 1048576 ]; then
    tail -c 524288 "$base/watch.log" | tail -n +2 >"$base/watch.log.new" && mv -f "$base/watch.log.new" "$base/watch.log"
  fi
}
# Whether the watch runs with every step working: its session names the pass it is on and the
# steps that fail. Says which, and the watch's last words when it does not run.
watch_status() {
  local name
  name="$(psql_ -d "$database" -c "select application_name from pg_stat_activity
                                     where usename = current_user and datname = current_database()
                                       and application_name like 'fenvaro watch, pass %' limit 1" 2>/dev/null || true)"
  if [ -z "$name" ]; then
    echo "The server's watch is not running: $(tail -1 "$base/watch.log" 2>/dev/null || echo "it said nothing")"
    return 1
  elif [[ "$name" == *failing:* ]]; then
    echo "The server's watch fails (${name#*failing: }):"
    grep " fails: " "$base/watch.log" 2>/dev/null | tail -5
    return 1
  fi
  echo "The server's watch runs (${name#fenvaro watch, })."
}
watching() {
  local pid
  pid="$(cat "$base/watch.pid" 2>/dev/null || true)"
  [[ "$pid" =~ ^[0-9]+$ ]] && grep -qa "server.sh" "/proc/$pid/cmdline" 2>/dev/null && grep -qa "watch" "/proc/$pid/cmdline" 2>/dev/null
}
start_watch() {
  stop_watch
  rm -f "$base/watch.pid"
  setsid bash "$here/tools/server.sh" watch </dev/null >/dev/null 2>&1 &
  local i
  for i in $(seq 50); do [ -s "$base/watch.pid" ] && return; sleep 0.1; done
  die "the server's watch did not start"
}
# A process ended but not yet reaped by its parent still answers kill -0: it counts as gone.
alive() { kill -0 "$1" 2>/dev/null && ! grep -qs '^State:[[:space:]]*Z' "/proc/$1/status"; }
stop_watch() {
  local pid i
  if watching; then
    pid="$(cat "$base/watch.pid")"
    kill -- "-$pid" 2>/dev/null || true
    # The server is stopped after its watch has ended, not while it may still be connecting;
    # a watch that a loaded machine has not yet let end is ended outright.
    for i in $(seq 100); do alive "$pid" || break; sleep 0.1; done
    if alive "$pid"; then
      kill -KILL -- "-$pid" 2>/dev/null || true
      for i in $(seq 100); do alive "$pid" || break; sleep 0.1; done
    fi
  fi
  rm -f "$base/watch.pid"
}

# The start's own log keeps what the server said before its log collector took over; the
# previous start's is kept as server.log.1. The server's log proper is in $base/log, one file a
# day of the week, each written over a week later.
rotate_start_log() {
  if [ -s "$log" ]; then mv -f "$log" "$log.1"; fi
  : >"$log"
  chown "$owner": "$log"
}

# Runs SQL (from standard input or -c) as the cluster's superuser through its socket.
psql_() { as_owner "$(bindir)/psql" -X -q -t -A -h "$base" -p "$(running_port)" -v ON_ERROR_STOP=1 "$@"; }

# This machine's own addresses, one a line (no loopback, no link-local address, which needs
# its interface named).
own_addresses() { ip -o addr show 2>/dev/null | awk '$2 != "lo" {split($4, a, "/"); print a[1]}' | grep -v '^fe80:' || true; }
# The networks of its own interfaces, as the kernel routes them (address/length).
own_networks() {
  {
    ip -4 route show proto kernel scope link 2>/dev/null | awk '{print $1}'
    ip -6 route show proto kernel 2>/dev/null | awk '$1 !~ /^fe80/ && $1 ~ /\// {print $1}'
  } | grep -v '^127\.' | sort -u
}
networks() {
  ip -o addr show 2>/dev/null | awk '$2 != "lo" {print $4}' | while read -r cidr; do
    python3 -c 'import ipaddress,sys; print(ipaddress.ip_interface(sys.argv[1]).network)' "$cidr" 2>/dev/null || true
  done | sort -u
}
networks() {
  if [ -n "${FENVARO_SERVER_NETWORKS:-}" ]; then
    printf '%s\n' $FENVARO_SERVER_NETWORKS
  else
    printf '%s\n' 127.0.0.1/32 ::1/128
    own_networks
  fi
}
cert_names() {
  {
    printf 'DNS:%s\n' localhost "$(hostname)"
    hostname -f 2>/dev/null | grep -q . && printf 'DNS:%s\n' "$(hostname -f)"
    printf 'IP:%s\n' 127.0.0.1 ::1
    own_addresses | sed 's/^/IP:/'
    for n in ${FENVARO_SERVER_NAMES:-}; do
      if [[ "$n" =~ ^[0-9.]+$ || "$n" == *:* ]]; then echo "IP:$n"; else echo "DNS:$n"; fi
    done
  } | awk '!seen[$0]++' | paste -sd, -
}

# The society's own certificate authority (made once) and the server's certificate, made
# again when the names it must hold changed. Workstations trust the authority alone.
make_certificates() {
  mkdir -p "$tls"
  chmod 700 "$tls"
  if [ ! -s "$tls/ca.key" ] || [ ! -s "$tls/ca.crt" ]; then
    echo "Making the certificate authority in $tls"
    openssl req -x509 -newkey rsa:3072 -sha256 -nodes -days 3650 -subj "/CN=Fenvaro certificate authority" \
      -keyout "$tls/ca.key" -out "$tls/ca.crt" 2>/dev/null
    rm -f "$tls/server.names"
  fi
  local names
  names="$(cert_names)"
  if [ "$(cat "$tls/server.names" 2>/dev/null)" != "$names" ] || [ ! -s "$data/server.crt" ]; then
    echo "Making the server's certificate for $names"
    openssl req -newkey rsa:3072 -sha256 -nodes -subj "/CN=$(hostname)" -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
    printf 'subjectAltName=%s\nextendedKeyUsage=serverAuth\n' "$names" >"$tls/server.ext"
    openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" -CAcreateserial -days 1825 -sha256 \
      -extfile "$tls/server.ext" -out "$tls/server.crt" 2>/dev/null
    install -o "$owner" -m 600 "$tls/server.key" "$data/server.key"
    install -o "$owner" -m 644 "$tls/server.crt" "$data/server.crt"
    printf '%s\n' "$names" >"$tls/server.names"
    rm -f "$tls/server.csr" "$tls/server.key"
    restart_needed=1
  fi
  install -m 644 "$tls/ca.crt" "$base/server-ca.crt"
}

# The settings of this script, written anew on every run: a change of port, networks or
# names takes effect on this run.
write_settings() {
  local listen
  listen="${FENVARO_SERVER_LISTEN:-$(printf '%s\n' localhost $(own_addresses) | awk '!seen[$0]++' | paste -sd, -)}"
  local conf="$data/fenvaro.conf"
  local old
  old="$(cat "$conf" 2>/dev/null || true)"
  cat >"$conf" <<EOF
# Fenvaro's server (tools/server.sh writes this file on every run)
listen_addresses = '$listen'
port = $port
unix_socket_directories = '$base'
unix_socket_permissions = 0770
password_encryption = 'scram-sha-256'
ssl = on
ssl_cert_file = 'server.crt'
ssl_key_file = 'server.key'
ssl_min_protocol_version = 'TLSv1.2'
logging_collector = on
log_directory = '$base/log'
log_filename = 'server-%a.log'
log_rotation_age = '1d'
log_rotation_size = 0
log_truncate_on_rotation = on
# A failed statement may hold a password as typed: neither it nor an error quoting a piece of
# it is logged (the session is told its error); the server's own notes and failed logins are.
log_min_error_statement = panic
log_min_messages = log
log_statement = none
# A session's temporary files (a sort or a held result larger than its memory), which no login
# lifts: the largest report at a million documents (every home's incomes of every year, 550,000
# rows, to its whole PDF and its CSV) wrote 0.5 GB in all, the most it can hold at once.
temp_file_limit = '1GB'
# The same log also as JSON lines, which the watch reads the failed logins from.
log_destination = 'stderr,jsonlog'
# No plan is compiled to machine code (the program's sessions ask so themselves): the
# compiler's libraries alone take more than a session may in its first moments (see cap_lists).
jit = off
EOF
  # A wrong password costs a second: guessing one is slow, also from many connections.
  if [ -f "$(bindir)/../lib/auth_delay.so" ]; then
    printf "shared_preload_libraries = 'auth_delay'\nauth_delay.milliseconds = 1000\n" >>"$conf"
  fi
  chown "$owner": "$conf"
  grep -q "^include_if_exists 'fenvaro.conf'" "$data/postgresql.conf" ||
    printf "\ninclude_if_exists 'fenvaro.conf'\n" >>"$data/postgresql.conf"
  mkdir -p "$base/log"
  chown "$owner": "$base/log"
  chmod 750 "$base/log"

  # Who may connect from where: the superuser over the socket as the server's system user;
  # the schema owner over the socket with its password; the login's list role and the
  # program's users with TLS from the networks named, never without. The list role's password
  # is its name and opens no door: the server asks none of it, so that one the role gives
  # itself keeps no workstation from its login. Written to fenvaro-hba.conf: the server reads
  # pg_hba.conf, which the watch writes from it with the addresses whose logins it paused
  # turned away first.
  local hba="$data/fenvaro-hba.conf"
  local old_hba
  old_hba="$(cat "$hba" 2>/dev/null || true)"
  {
    echo "# Fenvaro's server (tools/server.sh writes this file on every run)"
    echo "local   all          $owner                        peer"
    echo "local   $database    $schema_owner                 scram-sha-256"
    networks | while read -r net; do
      [ -n "$net" ] && echo "hostssl $database    ${database}_login   $net  trust" &&
        echo "hostssl $database    +${database}_users  $net  scram-sha-256"
    done
  } >"$hba"
  chown "$owner": "$hba"
  chmod 600 "$hba"
  if [ "$old" != "$(cat "$conf")" ]; then restart_needed=1; fi
  if [ "$old_hba" != "$(cat "$hba")" ] || [ ! -s "$data/pg_hba.conf" ]; then
    rules_without_pauses
    reload_needed=1
  fi
}

# The server's rules of who connects from where as the set-up wrote them, no address paused:
# before a start (a file the watch was writing when the machine stopped never keeps the server
# from starting; the watch pauses again whom the log still shows guessing) and when they
# changed. The watch reads them again within a second.
rules_without_pauses() {
  [ -s "$data/fenvaro-hba.conf" ] || return 0
  install -o "$owner" -m 600 "$data/fenvaro-hba.conf" "$data/pg_hba.conf"
}

# The address workstations are told to connect to: the first the server listens on that is
# no wildcard (one of this machine's own before a loopback one), else this machine's first.
workstation_address() {
  local listed="" a
  if [ -n "${FENVARO_SERVER_LISTEN:-}" ]; then
    listed="$(printf '%s\n' ${FENVARO_SERVER_LISTEN//,/ } | grep -vxE '\*|0\.0\.0\.0|::' || true)"
  fi
  a="$(printf '%s\n' $listed | grep -vxE 'localhost|127\.[0-9.]+|::1' | head -1 || true)"
  [ -n "$a" ] || a="$(printf '%s\n' $listed | head -1)"
  [ -n "$a" ] || a="$(own_addresses | head -1)"
  [ -n "$a" ] || a="$(hostname -f)"
  printf '%s\n' "$a"
}

set_up() {
  install_server
  command -v openssl >/dev/null || { apt-get install -y -qq --no-install-recommends openssl; }
  command -v nft >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends nftables >/dev/null || true
  if ! id "$owner" >/dev/null 2>&1; then
    useradd --system --home-dir "$base" --no-create-home --shell /usr/sbin/nologin "$owner"
  fi
  mkdir -p "$base"
  chown "$owner": "$base"
  chmod 750 "$base"
  restart_needed=0
  reload_needed=0
  if [ ! -f "$data/PG_VERSION" ]; then
    echo "Making the cluster in $data"
    # The superuser is the server's own system user, over the socket only. Text in UTF-8;
    # Arabic order comes from the database's own ICU collation.
    as_owner "$(bindir)/initdb" -D "$data" -U "$owner" -E UTF8 --locale=C.UTF-8 \
      --auth-local=peer --auth-host=reject >/dev/null
  fi
  make_certificates
  write_settings
  if running && { [ "$restart_needed" = 1 ] || [ "$(running_port)" != "$port" ]; }; then
    echo "Restarting the server with its new settings"
    stop >/dev/null
  fi
  start
  [ "$reload_needed" = 1 ] && pg_ctl_ reload -s >/dev/null

  # The schema owner, its password kept for the next run (root's eyes only).
  local password
  if [ -s "$ownerpass" ]; then
    password="$(cat "$ownerpass")"
  else
    password="$(tr -dc 'A-Za-z0-9' </dev/urandom | head -c 32 || true)"
    printf '%s\n' "$password" >"$ownerpass"
  fi
  if [ -z "$(psql_ -d postgres -c "select 1 from pg_roles where rolname = '$schema_owner'")" ]; then
    psql_ -d postgres -c "create role $schema_owner login"
  fi
  # The password through standard input: no list of processes shows it.
  printf "alter role %s login password '%s';\n" "$schema_owner" "$password" | psql_ -d postgres
  if [ -z "$(psql_ -d postgres -c "select 1 from pg_database where datname = '$database'")" ]; then
    psql_ -d postgres -c "create database $database owner $schema_owner encoding 'UTF8' template template0"
  fi
  # An earlier set-up's one role for every workstation: what it owned goes to the schema
  # owner, and it logs in no more.
  if [ -n "$(psql_ -d postgres -c "select 1 from pg_roles where rolname = '$database'")" ]; then
    psql_ -d "$database" -c "reassign owned by $database to $schema_owner"
    psql_ -d postgres -c "alter role $database nologin password null"
    rm -f "$base/workstation.password"
  fi

  [ -x "$setup" ] || die "the set-up program $setup is not built (make server builds it)"
  echo "Making the schema"
  local cs="Provider=PostgreSQL;Host=$base;Port=$port;Database=$database;User ID=$schema_owner;Password=$password"
  local first="" made
  if [ "${FENVARO_DEMO:-0}" = 1 ]; then
    made="$(printf '%s\n' "$cs" | "$setup" --demo)"
  else
    first="$(tr -dc 'A-Za-z0-9' </dev/urandom | head -c 12 || true)"
    made="$(printf '%s\n' "$cs" "$first" | "$setup")"
  fi
  echo "$made" | grep -v '^user 1 made$' || true
  psql_ -d "$database" <"$here/tools/server-roles.sql" >/dev/null

  local address
  address="$(workstation_address)"
  cat <<EOF

Fenvaro's database is ready on this machine ($address, port $port).
Workstations may connect from: $(networks | paste -sd' ' -)
(set FENVARO_SERVER_NETWORKS and run the set-up again to name others).
EOF
  if echo "$made" | grep -qx 'user 1 made'; then
    cat <<EOF

User 1 (مدير النظام) logs in the first time with the password: $first
It is shown this once: change it on the users screen, then add the society's users there.
EOF
  fi
  cat <<EOF

On each workstation, as the user who runs Fenvaro, copy this machine's certificate authority
$base/server-ca.crt to ~/.config/Fenvaro/server-ca.crt, then add to
~/.config/Fenvaro/Vavedidezo Project.ini (for every user of the workstation at once, as root:
/etc/xdg/Fenvaro/Vavedidezo Project.ini) these lines, then start Fenvaro (make run):

[Database]
Server=$address
Port=$port
Name=$database
Authority=<the workstation user's home>/.config/Fenvaro/server-ca.crt

Each user logs in with his own password; the workstation keeps none.
Stop and start the server with: sudo tools/server.sh stop / sudo tools/server.sh start
EOF
}

# The roles of the database's users as SQL that makes them again: each program user's role
# with its password verifier (never the password), the list role, the users' group and who
# belongs to it. The schema owner's and the list role's passwords are the cluster's own set-up's.
roles_sql() {
  local pattern="^${database}_(owner|login|users|keeper|user[0-9]+)\$"
  psql_ -d postgres -v pattern="$pattern" <<'EOF'
select stmt from (
  select 0 as step, rolname, format('DO $r$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = %L) THEN CREATE ROLE %I; END IF; END $r$;', rolname, rolname) as stmt
  from pg_authid where rolname ~ :'pattern'
  union all
  select 1, rolname, format('ALTER ROLE %I %s %s%s;', rolname,
                            case when rolcanlogin then 'LOGIN' else 'NOLOGIN' end,
                            case when rolinherit then 'INHERIT' else 'NOINHERIT' end,
                            case when rolname ~ '_user[0-9]+$' and rolpassword is not null then format(' PASSWORD %L', rolpassword) else '' end)
  from pg_authid where rolname ~ :'pattern'
  union all
  select 2, r.rolname, format('GRANT %I TO %I;', g.rolname, r.rolname)
  from pg_auth_members m join pg_authid g on g.oid = m.roleid join pg_authid r on r.oid = m.member
  where r.rolname ~ :'pattern' and g.rolname ~ :'pattern'
) s order by step, rolname;
EOF
}

# Backs the database up to a file, or puts a backup back (tools/database-backup.sh), as the
# cluster's superuser over its socket. The file is the caller's (root's), an archive of the
# database's backup and its roles: the server's system user works on copies in the cluster's
# folder, none of them readable by anyone else.
backup() {
  local file="${1:-}"
  [ -n "$file" ] || die "usage: tools/server.sh backup FILE"
  running || die "the database server is not running: tools/server.sh start"
  local work
  work="$(mktemp -d "$base/backup.XXXXXX")"
  chown "$owner": "$work"
  if as_owner env PGHOST="$base" PGPORT="$(running_port)" PGUSER="$owner" FENVARO_PG_BINDIR="$(bindir)" \
      "$here/tools/database-backup.sh" backup "$database" "$work/database.backup" \
     && roles_sql >"$work/roles.sql" \
     && (umask 077; tar -C "$work" -cf "$file.partial" database.backup roles.sql) && chmod 600 "$file.partial" \
     && mv -f "$file.partial" "$file"; then
    rm -rf "$work"
    echo "The backup is $file: keep a copy away from this machine, where only you can read it"
    echo "(it holds the users' password verifiers)."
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
  chmod 700 "$work"
  # A backup of this script holds the database and its roles; an older one, the database alone.
  if tar -tf "$file" 2>/dev/null | grep -qx roles.sql; then
    tar -C "$work" -xf "$file" database.backup roles.sql || { rm -rf "$work"; die "$file is no whole backup"; }
  else
    cp "$file" "$work/database.backup"
  fi
  chown -R "$owner": "$work"
  chmod -R go-rwx "$work"
  local status=0 made=() r
  # The database's rights and rules name the backup's roles: those missing are made first,
  # without login or password, and taken away again if the database does not come back.
  # Everything else of the roles (who logs in, with which password, who belongs to whom)
  # changes in the transaction that puts the restored database in place.
  if [ -f "$work/roles.sql" ]; then
    for r in $(grep -o "rolname = '[a-z0-9_]*'" "$work/roles.sql" | sed "s/^rolname = '\(.*\)'\$/\1/" | sort -u); do
      [[ "$r" =~ ^${database}_[a-z0-9_]+$ ]] || continue
      if [ -z "$(psql_ -d postgres -c "select 1 from pg_roles where rolname = '$r'")" ]; then
        psql_ -d postgres -c "create role $r nologin" && made+=("$r")
      fi
    done
  fi
  as_owner env PGHOST="$base" PGPORT="$(running_port)" PGUSER="$owner" FENVARO_PG_BINDIR="$(bindir)" \
    "$here/tools/database-backup.sh" restore "$database" "$work/database.backup" \
    $([ -f "$work/roles.sql" ] && echo "$work/roles.sql") || status=$?
  rm -rf "$work"
  if [ "$status" != 0 ]; then
    for r in "${made[@]}"; do psql_ -d postgres -c "drop role if exists $r" || true; done
    return "$status"
  fi
  # The copies a restore keeps aside are the owner's to check and drop: no user's role keeps a
  # right in them, which would also stop the rights below from dropping the role of a user the
  # restored database no longer holds.
  local kept role
  for kept in $(psql_ -d postgres -c "select datname from pg_database where datname like '${database}\_before\_restore\_%'"); do
    # It takes no connection but the set-up's own, for as long as this takes.
    psql_ -d postgres -c "revoke all on database \"$kept\" from public" -c "alter database \"$kept\" allow_connections true" ||
      die "the kept database $kept could not be closed to the users"
    for role in $(psql_ -d postgres -c "select rolname from pg_roles where rolname ~ '^${database}_user[0-9]+\$'"); do
      psql_ -d "$kept" -c "drop owned by \"$role\"" || { psql_ -d postgres -c "alter database \"$kept\" allow_connections false"; die "the rights of $role in $kept could not be taken"; }
    done
    psql_ -d postgres -c "alter database \"$kept\" allow_connections false" || die "the kept database $kept could not be closed again"
  done
  # The rights as this set-up gives them; a role of a user the restored database does not
  # hold logs in no more.
  psql_ -d "$database" <"$here/tools/server-roles.sql" >/dev/null || die "the rights of the restored database could not be set"
}

# Sets a program user's password on the server (user 1's, when he forgot it). psql reads the
# new password twice from the terminal and sends the server its verifier: the password stands
# in no command line, no statement, no log and no history, whatever it holds.
set_password() {
  local user="${1:-}"
  [[ "$user" =~ ^[0-9]{1,5}$ ]] || die "usage: tools/server.sh password USER (the user's number, e.g. 1)"
  running || die "the database server is not running: tools/server.sh start"
  [ -n "$(psql_ -d "$database" -c "select 1 from tblUsers where User_ID = $user")" ] || die "there is no user $user"
  local role="${database}_user$user"
  [ -n "$(psql_ -d postgres -c "select 1 from pg_roles where rolname = '$role'")" ] ||
    die "user $user has no role yet: run the set-up first"
  echo "The new password of user $user, twice:"
  as_owner "$(bindir)/psql" -X -q -h "$base" -p "$(running_port)" -d "$database" -v ON_ERROR_STOP=1 -c "\\password $role" ||
    die "the password was not changed"
  echo "User $user's password is changed."
}

case "${1:-set-up}" in
  set-up) set_up ;;
  start) start ;;
  stop) stop ;;
  status) if running; then echo "running (port $(running_port))"; watch_status || exit 4; else echo "stopped"; exit 3; fi ;;
  backup) backup "${2:-}" ;;
  restore) restore "${2:-}" ;;
  password) set_password "${2:-}" ;;
  watch) watch_loop ;;
  *) die "unknown command $1 (set-up, start, stop, status, backup FILE, restore FILE, password USER)" ;;
esac
