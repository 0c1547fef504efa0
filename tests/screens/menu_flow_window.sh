#!/usr/bin/env bash
# The app as a player starts it, in a real window under Xvfb, driven by xdotool: no flags → loading → the
# game list → the cursor moved by the arrow keys and by a letter → Return → game options → play → Escape and
# Q back to the list → Escape → "Confirm Quit?" → N back to the list → Escape → Y, and the app exits with
# status 0. Then the preferences store must hold the boot, the launch, the three menu visits and the list's
# scroll position. CTest runs it; it skips (77) where Xvfb, xdotool or sqlite3 are missing.
# Usage: tests/screens/menu_flow_window.sh QUILLBOX [OUT_DIR]
set -euo pipefail
app_bin=$1
out=${2:-$(mktemp -d)}
for tool in Xvfb xdotool sqlite3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/setup installs it)"; exit 77; }
done
rm -rf "$out/data" && mkdir -p "$out"
# Under the sanitizer build a window run reports what the system's X11, GL and D-Bus libraries keep until
# exit; the shell's own leaks are the headless tests' to find. Memory errors still end the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
log=$out/app.log

Xvfb -displayfd 1 -screen 0 1600x1000x24 >"$out/display" 2>/dev/null &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$out/display")"

fail() {
  echo "FAILED: $*"
  tail -n 20 "$log"
  exit 1
}
# Waits (at most 10 s) until the log holds TEXT COUNT times.
logged() {
  local text=$1 count=$2
  for _ in $(seq 100); do
    [ "$(grep -cF "$text" "$log" || true)" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "the log never said '$text' ($count times)"
}
scene() { logged "SCENE: loading '$1'" "$2"; }
key() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.15
}
pref() { sqlite3 "$out/data/prefs.sqlite3" "SELECT value FROM prefs WHERE key = '$1'"; }

"$app_bin" --data-dir "$out/data" --size 1280x720 >"$log" 2>&1 &
app=$!
win=""
# The window shows once the app has started, which under the sanitizer build on a busy machine takes seconds.
for _ in $(seq 300); do
  win=$(xdotool search --onlyvisible --name QuillBox 2>/dev/null | head -1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no QuillBox window appeared in 30 s"; exit 1; }
[ -n "$win" ] || fail "no window"
xdotool windowfocus --sync "$win"
scene loading 1
scene mainmenu 1
sleep 0.5
key Down; key Down; key Up  # Brov, Glim, LURN, back to Glim
key z                       # Zess
key g                       # Glim again, by its letter
logged "Letter:g" 1
key Return
scene gameoptions 1
scene test1 1
sleep 1
key Escape                  # the pause menu
key q                       # quit to the game list
scene mainmenu 2
key Escape
scene quitapp 1
key n
scene mainmenu 3
key Escape
scene quitapp 2
key y
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || fail "the app exited with status $status"

[ "$(pref BootCount-20171029)" = 11 ] || fail "boot count $(pref BootCount-20171029)"
[ "$(pref Statistics-glim-NumLaunches)" = 1 ] || fail "glim launches $(pref Statistics-glim-NumLaunches)"
[ "$(pref MainmenuVisits-20171029)" = 3 ] || fail "menu visits $(pref MainmenuVisits-20171029)"
[ -n "$(pref f_mainlistScrollPosition)" ] || fail "no scroll position stored"
echo "passed: exit 0; boot 11, glim launched once, 3 menu visits, scroll position $(pref f_mainlistScrollPosition)"
