#!/usr/bin/env bash
# end_to_end.sh BUILD_DIR -- the app against a real quillbox-server on 127.0.0.1, headless, driven by a
# recorded-input file that plays Glim to its game over:
#   1. with the server up, the finished game's score reaches getbestx and the getallum page, stored once;
#   2. with the server stopped, the next game's score waits in the app's preferences store;
#   3. once the server is back, the next start sends it, and it is stored exactly once however often the
#      app starts.
# The three server settings come one from each layer: quillbox.conf, the environment and --set.
set -euo pipefail

build=$(cd "${1:?usage: end_to_end.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qb-e2e-XXXXXX")
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "end_to_end: FAIL: $*" >&2
  echo "--- app log (last 40 lines)" >&2
  tail -n 40 "$work/data/quillbox.log" >&2 || true
  exit 1
}

# Starts the server on $port (0 at first: any free port, which is then kept for the restart).
port=0
start_server() {
  "$build/quillbox-server" --port "$port" --content "$here/../../server/content" --store "$work/server.sqlite3" \
    >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  for _ in $(seq 200); do
    grep -q "^quillbox-server: http://" "$work/server.out" 2>/dev/null && break
    sleep 0.05
  done
  port=$(sed -n 's|^quillbox-server: http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/server.out")
  [ -n "$port" ] || fail "the server did not start: $(cat "$work/server.err")"
}
stop_server() {
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

# One run of the app: a Glim game to its game over with the given seed (each seed gives other identifiers).
play_glim() {
  sed "s/^seed .*/seed $1/" "$here/glim_game_over.txt" >"$work/replay.txt"
  QUILLBOX_ScoreServerBaseURL="http://127.0.0.1:$port/" \
    "$build/quillbox" --headless --replay "$work/replay.txt" --frames 12000 --data-dir "$work/data" \
    --set "EventLogURL=http://127.0.0.1:$port/" >/dev/null 2>&1
}
# A short run that only starts the app (and so sends what is queued).
start_app() {
  QUILLBOX_ScoreServerBaseURL="http://127.0.0.1:$port/" \
    "$build/quillbox" --headless --frames 120 --data-dir "$work/data" >/dev/null 2>&1
}

scores() { sqlite3 "$work/server.sqlite3" "$1"; }
queued() { sqlite3 "$work/data/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'PendingScorePosts'" | grep -c entryid || true; }

mkdir -p "$work/data"
start_server
printf 'ContentBaseURL = http://127.0.0.1:%s/\n' "$port" >"$work/data/quillbox.conf"

# 1. Server up: the score is stored and shown.
play_glim 7
best=$(curl -sf "http://127.0.0.1:$port/getbestx?gameid=com.vexo.vexo1-glim")
[[ "$best" =~ ^Score:[1-9][0-9]*( \| Wave:[0-9]+)?$ ]] || fail "getbestx answered '$best'"
score=${best#Score:}
score=${score%% *}
curl -sf "http://127.0.0.1:$port/getallum" | grep -q "<td class=\"n\">$score</td>" || fail "getallum does not list $score"
[ "$(scores 'SELECT count(*) FROM scores')" = 1 ] || fail "expected one stored score"
[ "$(queued)" = 0 ] || fail "a delivered score is still queued"

# 2. Server stopped: the next score waits in the queue.
stop_server
play_glim 8
[ "$(queued)" = 1 ] || fail "the score made offline is not queued"
grep -q "it waits in the queue" "$work/data/quillbox.log" || fail "no queue line in the log"
entry=$(sqlite3 "$work/data/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'PendingScorePosts'" |
  grep -o 'entryid=[0-9a-f-]*' | cut -d= -f2)

# 3. Server back: the next start sends it; later starts send nothing more.
start_server
start_app
start_app
[ "$(queued)" = 0 ] || fail "the queued score was not sent"
[ "$(scores "SELECT count(*) FROM scores WHERE entryid = '$entry'")" = 1 ] || fail "the queued score is not stored once"
[ "$(scores 'SELECT count(*) FROM scores')" = 2 ] || fail "expected two stored scores"

echo "end_to_end: ok (score $score stored and shown; an offline score queued, then stored once on port $port)"
