# private_xvfb.sh -- sourced by the window tests and benchmarks that start an Xvfb of their own.

# Under the sanitizer build a window run reports what the system's X11, GL and D-Bus libraries keep until
# exit; the shell's own leaks are the headless tests' to find. Memory errors still end the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# start_private_xvfb WORK SCREEN starts Xvfb on a free display with screen 0 of geometry SCREEN (e.g. 1280x1024x24),
# writing the display number into WORK/display, and exports DISPLAY for it. It sets xvfb_pid for the caller's
# cleanup and fails when no display came within 30 s.
start_private_xvfb() {
  local work=$1 screen=$2
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(cat "$work/display")"
}

# start_private_xvfb_in_temp SCREEN does the same in a fresh temporary folder, $work. When the script ends the
# process $app_pid (once the caller sets it), the display and the folder go.
start_private_xvfb_in_temp() {
  work=$(mktemp -d)
  xvfb_pid=""
  app_pid=""
  trap stop_private_xvfb_in_temp EXIT
  start_private_xvfb "$work" "$1"
}
stop_private_xvfb_in_temp() {
  if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
