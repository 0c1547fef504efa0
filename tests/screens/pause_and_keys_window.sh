#!/usr/bin/env bash
# Around a running game, in a real window under Xvfb driven by xdotool: the game list → play Glim → Escape →
# the pause menu → AUDIO steps the volume → Escape resumes → Escape → RESET twice → Escape → SUSPEND back to
# the list → OPTIONS → KEYBOARD → Fire1 remapped to F → SAVE → back → play Glim, where Left Control no longer
# starts a round and F does → quit. The preferences store must hold the new key and the volume after the app
# exits. CTest runs it; it skips (77) where Xvfb, xdotool or sqlite3 are missing.
# Usage: tests/screens/pause_and_keys_window.sh QUILLBOX [OUT_DIR]
set -euo pipefail
app_bin=$1
out=${2:-$(mktemp -d)}
source "$(dirname "$0")/../support/window_session.sh"
begin_window_session

# A click at window pixel (x, y): press and release a little apart, as a hand does.
click() {
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
}
# Waits (at most 30 s) until the store holds VALUE under KEY ("" for none).
stored() {
  local name=$1 value=$2
  for _ in $(seq 300); do
    [ "$(pref "$name")" = "$value" ] && return 0
    sleep 0.1
  done
  fail "the store holds '$(pref "$name")' under $name, not '$value'"
}
# Return waits for the letter jump: in one slow frame with g it would choose the game under the cursor first.
play_glim() {
  key g
  logged "Letter:g" "$1"
  key Return
  scene test1 "$1"
  sleep 1
}

# Places on the 1280 x 720 window: the panel is 504 wide from x 388. The pause menu's grid
# (0.05 + 0.5 column, 0.18 + 0.12 row, 0.4 x 0.1 of the panel) puts the leave button at (766, 166), AUDIO at
# (766, 252) and RESET at (514, 338). The game list's OPTIONS band is centred at (514, 614); the options
# column's KEYBOARD at (640, 216). On the remapping screen Fire1's button is centred at 0.75 and 0.8 of the
# screen (960, 576) and SAVE at (1139, 677).
"$app_bin" --data-dir "$out/data" --size 1280x720 --device pc >"$log" 2>&1 &
app=$!
find_window
scene mainmenu 1
sleep 0.5
volume=$(pref AudioVolumeLevel)
play_glim 1

key Escape
logged "PAUSE: menu over glim" 1
click 766 252
stored AudioVolumeLevel $(( (${volume:-2} + 1) % 4 ))
key Escape
logged "PAUSE: play resumes" 1
sleep 0.7

key Escape
logged "PAUSE: menu over glim" 2
click 514 338
[ "$(grep -cF "PAUSE: game reset" "$log" || true)" = 0 ] || fail "one press of RESET reset the game"
click 514 338
logged "PAUSE: game reset" 1
logged "PAUSE: play resumes" 2
sleep 0.7

key Escape
logged "PAUSE: menu over glim" 3
click 766 166
logged "PAUSE: back to the game list" 1
scene mainmenu 2
sleep 0.5

click 514 614
scene options 1
sleep 0.3
click 640 216
scene keycodemapping 1
sleep 0.3
click 960 576
key f
click 1139 677
scene options 2
stored kcFire1 102
key Escape
scene mainmenu 3
sleep 0.5

play_glim 2
key Control_L  # the old Fire1: the title waits
sleep 1
[ "$(pref Statistics-glim-NumPlays)" = "" ] || fail "Left Control still started a round"
key f
stored Statistics-glim-NumPlays 1

key Escape
logged "PAUSE: menu over glim" 4
key q
scene mainmenu 4
quit_app 1

[ "$(pref kcFire1)" = 102 ] || fail "after the run the store holds kcFire1 '$(pref kcFire1)'"
[ "$(pref AudioVolumeLevel)" = $(( (${volume:-2} + 1) % 4 )) ] || fail "the volume step was not kept"
echo "passed: volume $(pref AudioVolumeLevel), Fire1 on F (kcFire1 $(pref kcFire1)), one round of Glim started with F"
