#!/usr/bin/env bash
# end_to_end.sh BUILD_DIR -- the app against a real quillbox-server on 127.0.0.1, headless, driven by a
# recorded-input file that goes from the main menu into Glim and plays it to its game over. The server serves
# server/content with two changes: the remote configuration disables Brov, and promotions come every second
# visit (the player has made 9 main menu visits since the last one). What the screens show is read from the
# texts of a run's last frame (--gui-texts) and left as pictures in BUILD_DIR/online-end-to-end: look at them.
#   1. With the server up: the main menu shows one of the server's messages of the day (menu.png); the remote
#      configuration takes Brov off the list after the reload; the promotion is shown with its picture before
#      play (promo.png); the credits screen shows the server's credits (credits.png); the launch, device and
#      statistics events arrive; the finished game's score reaches getbestx and the getallum page, stored once.
#   2. With the server stopped: the main menu shows the app's offline messages (menu_offline.png), and the
#      next game's score waits in the app's preferences store.
#   3. Once the server is back, the next start sends it, and it is stored exactly once however often the
#      app starts.
# The three server settings come one from each layer: quillbox.conf, the environment and --set.
set -euo pipefail

build=$(cd "${1:?usage: end_to_end.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qb-e2e-XXXXXX")
source "$here/../support/reference_server.sh"
source "$here/../support/app_runs.sh"
cleanup() {
  stop_reference_server
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "end_to_end: FAIL: $*" >&2
  echo "--- app log (last 40 lines)" >&2
  tail -n 40 "$work/data/quillbox.log" >&2 || true
  exit 1
}

# The server on any free port, and the app's configuration file pointed at it. A restart takes a fresh port too:
# the old one may have gone meanwhile to another program's connection, on a machine busy with other tests.
start_server() {
  port=0
  start_reference_server "$build" "$work/server" --content "$work/content" --store "$work/server.sqlite3" ||
    fail "the server did not start"
  printf 'ContentBaseURL = http://127.0.0.1:%s/\n' "$port" >"$work/data/quillbox.conf"
}

# One run of the app from the menu towards Glim's game over, with the given seed (each seed gives other ids),
# for 13000 frames (the game over) or as many as given, with any further arguments.
play_glim() {
  sed "s/^seed .*/seed $1/" "$here/menu_to_game_over.txt" >"$work/replay.txt"
  QUILLBOX_ScoreServerBaseURL="http://127.0.0.1:$port/" \
    "$build/quillbox" --headless --replay "$work/replay.txt" --frames "${2:-13000}" --data-dir "$work/data" \
    --set "EventLogURL=http://127.0.0.1:$port/" "${@:3}" >/dev/null 2>&1
}
# A run that only starts the app into the main menu (and so sends what is queued), for `frames` frames.
start_app() {
  QUILLBOX_ScoreServerBaseURL="http://127.0.0.1:$port/" \
    "$build/quillbox" --headless --frames "${1:-120}" --data-dir "$work/data" --size 640x480 \
    --set "EventLogURL=http://127.0.0.1:$port/" "${@:2}" >/dev/null 2>&1
}
# A run like start_app that lasts until the log says TEXT once more than before it (see app_runs.sh).
start_app_until() {
  local text=$1
  run_until_logged "$work/data/quillbox.log" "$text" env QUILLBOX_ScoreServerBaseURL="http://127.0.0.1:$port/" \
    "$build/quillbox" --headless --frames 100000000 --data-dir "$work/data" --size 640x480 \
    --set "EventLogURL=http://127.0.0.1:$port/" "${@:2}" || fail "a run waiting for '$text' ended with status $?"
}
# Shoots the run's last frame as NAME.png and its GUI texts as NAME.txt; shows(NAME, TEXT) looks for a text.
shot() { echo --screenshot "$pictures/$1.png" --gui-texts "$work/$1.txt"; }
shows() { grep -qF -- "$2" "$work/$1.txt"; }
lists() { grep -qix " *$2 *" "$work/$1.txt"; }  # a row of the game list, whatever its case and padding
# The messages of message files as the GUI texts write them: "|" is a line break, written as "\n".
messages() { grep -hv '^;' "$@" | awk 'length > 3' | sed 's/|/\\n/g'; }
shows_one_of() { grep -qxFf <(messages "${@:2}") "$work/$1.txt"; }
events() { sqlite3 "$work/server.sqlite3" "SELECT count(*) FROM events WHERE appevent LIKE '$1'"; }

scores() { sqlite3 "$work/server.sqlite3" "$1"; }
queued() { sqlite3 "$work/data/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'PendingScorePosts'" | grep -c entryid || true; }

cp -r "$here/../../server/content" "$work/content"
printf 'rate:2\npromo:welcome.txt\n' >"$work/content/promos/promos.txt"
printf 'disable:brov\n' >"$work/content/quillbox/config_170.txt"
pictures="$build/online-end-to-end"
mkdir -p "$work/data" "$pictures"
sqlite3 "$work/data/prefs.sqlite3" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);
  INSERT INTO prefs VALUES ('PromoCounter', 0, 9)"
start_server

# The app fetches beside its frames, and a headless run is not paced: on a loaded machine a short run can end
# before an answer arrives. The menu's picture must come from a run of fixed length (the message shows 8 s after
# the menu opens), so that run goes again (a few times at most) until its checks hold; the checks after it say
# what is missing.
menu_shows_the_server() {
  grep -q "Read in remote config file:" "$work/data/quillbox.log" &&
    grep -q "NOT adding game 'brov': not SKU-enabled" "$work/data/quillbox.log" &&
    shows_one_of menu "$work/content/motd/motd.txt" "$work/content/motd/quillbox_152.txt" &&
    lists menu glim && ! lists menu brov
}

# 1. Server up: the menu with the server's message (8 s after it opens), the promotion over the game options
# screen, the credits, then a game with all the rest.
for _ in 1 2 3; do
  start_app 620 $(shot menu)
  menu_shows_the_server && break
done
grep -q "Read in remote config file:" "$work/data/quillbox.log" || fail "no remote configuration read"
grep -q "NOT adding game 'brov': not SKU-enabled" "$work/data/quillbox.log" || fail "Brov is still listed"
shows_one_of menu "$work/content/motd/motd.txt" "$work/content/motd/quillbox_152.txt" ||
  fail "the main menu shows none of the server's messages: $(tr '\n' '|' <"$work/menu.txt")"
lists menu glim && ! lists menu brov || fail "the list after the reload is not Brov-less: $(tr '\n' '|' <"$work/menu.txt")"
play_glim 7 760 $(shot promo)
grep -q "ShowPromoCoRo(); started" "$work/data/quillbox.log" || fail "no promotion shown before play"
! grep -q "Using default dogpic0 texture" "$work/data/quillbox.log" || fail "the promotion's picture did not arrive"
shows promo "Welcome to QuillBox!" || fail "the promotion's title is not shown"
[ "$(events 'PromoDisplayed:welcome.txt')" = 1 ] || fail "no promotion event"
# The options screen fetches the credits beside the frames, and a headless run is not paced: a run may reach the
# credits screen before they arrive (it then shows the app's own). So a run on the options screen first, until it
# has stored them, and then the run that opens the credits screen, which shows the stored text.
start_app_until "bytes of credits text" --scene options
grep -q "bytes of credits text" "$work/data/quillbox.log" || fail "no credits fetched"
printf 'quillbox-input 1\nsize 640x480\ndevice pc\nplatform linux\nseed 7\nscene options\nframe 1 dt 0.016666668
frame 240 key down c\nframe 242 key up c\n' >"$work/options_to_credits.txt"
start_app 300 --replay "$work/options_to_credits.txt" $(shot credits)
shows credits "Eight small arcade games" ||
  fail "the credits screen does not show the server's credits: $(tr '\n' '|' <"$work/credits.txt")"
play_glim 7
[ "$(events 'AppLaunched/%')" -ge 2 ] || fail "no launch events"
[ "$(events 'DeviceSpecifications/%')" -ge 2 ] || fail "no device events"
[ "$(events 'Statistics:sku,launches,starts,gameovers,playtime%')" -ge 1 ] || fail "no statistics event"
best=$(curl -sf "http://127.0.0.1:$port/getbestx?gameid=com.vexo.vexo1-glim")
[[ "$best" =~ ^Score:[1-9][0-9]*( \| Wave:[0-9]+)?$ ]] || fail "getbestx answered '$best'"
score=${best#Score:}
score=${score%% *}
curl -sf "http://127.0.0.1:$port/getallum" | grep -q "<td class=\"n\">$score</td>" || fail "getallum does not list $score"
[ "$(scores 'SELECT count(*) FROM scores')" = 1 ] || fail "expected one stored score"
[ "$(queued)" = 0 ] || fail "a delivered score is still queued"

# 2. Server stopped: the offline messages show (in a run of its own, as the messages last for a run), and the
# next score waits in the queue.
stop_reference_server
start_app 620 $(shot menu_offline)
shows_one_of menu_offline "$here/../../resources/Text/MOTDOffline.txt" ||
  fail "the main menu shows none of the offline messages: $(tr '\n' '|' <"$work/menu_offline.txt")"
play_glim 8
[ "$(queued)" = 1 ] || fail "the score made offline is not queued"
grep -q "it waits in the queue" "$work/data/quillbox.log" || fail "no queue line in the log"
entry=$(sqlite3 "$work/data/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'PendingScorePosts'" |
  grep -o 'entryid=[0-9a-f-]*' | cut -d= -f2)

# 3. Server back: the next start sends it; later starts send nothing more.
start_server
start_app_until "GlobalHighScoreTable: sent queued score $entry"
start_app
start_app
[ "$(queued)" = 0 ] || fail "the queued score was not sent"
[ "$(scores "SELECT count(*) FROM scores WHERE entryid = '$entry'")" = 1 ] || fail "the queued score is not stored once"
[ "$(scores 'SELECT count(*) FROM scores')" = 2 ] || fail "expected two stored scores"

echo "end_to_end: ok (the server's message, Brov disabled, the promotion with its picture, the server's credits," \
  "events in; score $score stored and shown; offline messages, an offline score queued, then stored once;" \
  "pictures in $pictures)"
