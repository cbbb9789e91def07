# Sourced by the keyboard walkthroughs: runs a walkthrough program that listens (it prints
# "ready", then ends when the file "done" appears in its shots folder) on a 1366x768 X server
# with an Arabic layout, and plays the caller's function `keys` at it, in which `k <keysyms>`
# presses keys (by their Arabic keysyms the X server sends each as the key that types it, so
# the program gets what an Arabic keyboard gives), `shot <name>` takes a screenshot,
# `waitwin <title>` waits for a window of that title (the login), `waitlog <text>` for a line
# the program prints (its main window up: "signed in"), and
# `menu <n> [keysyms]` opens the main window's menu that stands n titles to the left of the
# first (F10 reaches the menu bar, Esc keeps it without a menu open, Left walks the titles
# right to left, Down opens the menu on its first entry), then presses the keys given there.
#   run_keyboard_session <program> <default folder> [folder] [build kind: test|release]
# The caller's array `program_args`, when set, follows the folder on the program's command line.
# Screenshots, the keys pressed (keys.txt) and the session's log (session.txt) go to the
# folder. Needs xvfb, xdotool, x11-xkb-utils and imagemagick.
run_keyboard_session() {
  cd "$(dirname "${BASH_SOURCE[0]}")/.."
  local program=$1 out=${3:-$2}
  local -a args=("${program_args[@]}")
  local bin=build/${4:-test}/bin/$program
  # No test runs the walkthroughs: the one asked for is built here.
  cmake --build "build/${4:-test}" --target "$program" >/dev/null || { echo "configure build/${4:-test} first (make test)" >&2; exit 1; }
  mkdir -p "$out"
  rm -f "$out"/done "$out"/*.png
  local data
  data=$(mktemp -d)
  trap "rm -rf '$data'" EXIT
  # -noreset: the server keeps the layout when setxkbmap lets it go.
  XDG_DATA_HOME=$data ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-noreset -screen 0 1366x768x24" bash -c "$(declare -f keys)"'
    bin=$1 out=$2
    shift 2
    setxkbmap ara || true
    echo "$(setxkbmap -query | grep layout)" > "$out/keys.txt"
    "$bin" "$out" "$@" > "$out/session.txt" 2>&1 &
    p=$!
    # The program readies its demo database first: on a loaded machine that takes minutes.
    for i in $(seq 1 1200); do grep -q "^ready" "$out/session.txt" && break; kill -0 $p 2>/dev/null || exit 1; sleep 0.5; done
    grep -q "^ready" "$out/session.txt" || { echo "the program never said ready" >&2; exit 1; }
    k() { echo "key $*" >> "$out/keys.txt"; xdotool key --delay 150 "$@"; sleep 0.5; }
    shot() { sleep 0.5; import -window root "$out/$1.png"; }
    # waitwin <title>: waits, two minutes at most, until a window of that title shows.
    waitwin() {
      for i in $(seq 1 240); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && { sleep 0.5; return; }; sleep 0.5; done
      echo "no window \"$1\"" >&2
    }
    # waitlog <text>: waits, two minutes at most, until the log of the program has a line beginning so.
    waitlog() {
      for i in $(seq 1 240); do grep -q "^$1" "$out/session.txt" && { sleep 0.5; return; }; sleep 0.5; done
      echo "the log never said \"$1\"" >&2
    }
    menu() {
      local n=$1
      shift
      k F10
      k Escape
      [ "$n" -gt 0 ] && k $(printf "Left %.0s" $(seq "$n"))
      k Down
      [ $# -eq 0 ] || k "$@"
    }
    keys
    touch "$out/done"
    wait $p
  ' bash "$bin" "$out" "${args[@]}"
  cat "$out/keys.txt" "$out/session.txt"
}
