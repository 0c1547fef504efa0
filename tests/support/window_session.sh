# window_session.sh -- sourced by the window tests: a private Xvfb display, the wait for the app's window, and
# the few things every such test drives and checks the app with. The sourcing script sets `out` (its folder),
# `log` (the app's log file; begin_window_session makes it $out/app.log) and, once it starts the app, `app`
# (its process id); `win` is the window found.
app=""
win=""

# Skips the test (77, as CTest is told) where a tool it needs is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/setup installs it)"; exit 77; }
  done
}

source "$(dirname "${BASH_SOURCE[0]}")/private_xvfb.sh"

# What every window test does first: the tools checked, an empty data folder under $out, and the display.
begin_window_session() {
  log=$out/app.log
  require_tools Xvfb xdotool sqlite3
  rm -rf "$out/data" && mkdir -p "$out"
  start_display
}

# Starts Xvfb on a free display and points DISPLAY at it; the app and the display go when the script ends.
start_display() {
  xvfb_pid=""
  trap stop_session EXIT
  start_private_xvfb "$out" 1600x1000x24 || { echo "FAILED: Xvfb did not start"; exit 1; }
}
stop_session() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}

fail() {
  echo "FAILED: $*"
  tail -n 20 "$log"
  exit 1
}

# Waits for the app's visible window and gives it the focus. The window shows once the app has started, which
# under the sanitizer build on a busy machine takes seconds; a window that goes again before it takes the
# focus is looked for anew. The waits here are bounds for a run that is stuck, not for a slow one.
find_window() {
  for _ in $(seq 1200); do
    win=$(xdotool search --onlyvisible --name QuillBox 2>/dev/null | head -1 || true)
    [ -n "$win" ] && xdotool windowfocus --sync "$win" 2>/dev/null && return 0
    win=""
    sleep 0.1
  done
  fail "no QuillBox window took the focus in 120 s"
}

# Waits (at most 60 s) until the log holds TEXT COUNT times.
logged() {
  local text=$1 count=$2
  for _ in $(seq 600); do
    [ "$(grep -cF "$text" "$log" || true)" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "the log never said '$text' ($count times)"
}
scene() { logged "SCENE: loading '$1'" "$2"; }

# A key pressed and released as a hand does.
key() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.15
}

# Escape on the game list and Y at "Confirm Quit?" (the quit screen's Nth visit): the app must exit with 0.
quit_app() {
  key Escape
  scene quitapp "$1"
  key y
  local status=0
  wait "$app" || status=$?
  app=""
  [ "$status" -eq 0 ] || fail "the app exited with status $status"
}

pref() { sqlite3 "$out/data/prefs.sqlite3" "SELECT value FROM prefs WHERE key = '$1'"; }
