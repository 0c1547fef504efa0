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
source "$(dirname "$0")/../support/window_session.sh"
begin_window_session

"$app_bin" --data-dir "$out/data" --size 1280x720 >"$log" 2>&1 &
app=$!
find_window
scene loading 1
scene mainmenu 1
sleep 0.5
key Down; key Down; key Up  # Brov, Glim, LURN, back to Glim
key z                       # Zess
logged "Letter:z" 1         # a slow frame that got both letters would jump by the later one in the alphabet
key g                       # Glim again, by its letter
logged "Letter:g" 1
key Return
scene gameoptions 1
scene test1 1
sleep 1
key Escape                  # the pause menu
logged "PAUSE: menu over glim" 1  # a player presses Q once the menu shows; a slow frame may not have shown it yet
key q                       # quit to the game list
scene mainmenu 2
key Escape
scene quitapp 1
key n
scene mainmenu 3
quit_app 2

[ "$(pref BootCount-20171029)" = 11 ] || fail "boot count $(pref BootCount-20171029)"
[ "$(pref Statistics-glim-NumLaunches)" = 1 ] || fail "glim launches $(pref Statistics-glim-NumLaunches)"
[ "$(pref MainmenuVisits-20171029)" = 3 ] || fail "menu visits $(pref MainmenuVisits-20171029)"
[ -n "$(pref f_mainlistScrollPosition)" ] || fail "no scroll position stored"
echo "passed: exit 0; boot 11, glim launched once, 3 menu visits, scroll position $(pref f_mainlistScrollPosition)"
