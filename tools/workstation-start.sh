# Sourced by the scripts that run copies of the program as workstations of a server this
# machine holds ($base its folder, $port its port, $program the walkthrough, $shots the
# shots' folder). start_workstation NAME ARGS... starts one copy in the background under a
# display of its own (1366x768), with its own home folder and settings, as a workstation's
# user sets it up from what `make server` prints: the authority copied, the settings written
# (the server's name as its certificate holds it; no password). Its output goes to
# $shots/NAME.log; its process is added to the array `pids`.
start_workstation() {
  local name="$1" home="$shots/$1-home"
  shift
  mkdir -p "$home/.config/Fenvaro"
  cp "$base/server-ca.crt" "$home/.config/Fenvaro/server-ca.crt"
  printf '%s\n' '[Database]' 'Server=localhost' "Port=$port" 'Name=fenvaro' "Authority=$home/.config/Fenvaro/server-ca.crt" \
    >"$home/.config/Fenvaro/Vavedidezo Project.ini"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" ASAN_OPTIONS=detect_leaks=0 \
    xvfb-run -a -s "-noreset -screen 0 1366x768x24" "$program" "$shots" "$@" >"$shots/$name.log" 2>&1 &
  pids+=($!)
}
