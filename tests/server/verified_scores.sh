#!/usr/bin/env bash
# verified_scores.sh BUILD_DIR -- verified global scores end to end: a quillbox-server on SQLite with a
# quillbox-verify worker beside it, whose trusted library folder holds the build's own game library. The app
# plays Glim from the main menu to its game over from a recorded-input file; its score and then its run arrive,
# the worker replays the run, and getallum (read by headless Chromium, or fetched over HTTP where Chromium is
# missing) shows the score verified while getbestx marks it. A game played with the server stopped keeps its
# score and run in the app until a later start sends them, once. Then forged posts, each a score with a run: the
# same run with its score raised (refuted), that run posted for another game (refuted), the run cut short
# (unverifiable) and a journal over the size a journal may have (refused at the door, 413, and stored nowhere).
set -euo pipefail

build=$(cd "${1:?usage: verified_scores.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qb-verified-XXXXXX")
source "$here/../support/reference_server.sh"
source "$here/../support/app_runs.sh"
cleanup() {
  kill $(jobs -p) 2>/dev/null || true  # an app run still waiting for its log line
  stop_verifiers
  stop_reference_server
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "verified_scores: FAIL: $*" >&2
  echo "--- worker" >&2
  cat "$work/verify1.err" >&2 || true
  echo "--- app log (last 20 lines)" >&2
  tail -n 20 "$work/data/quillbox.log" >&2 || true
  exit 1
}

cp -r "$here/../../server/content" "$work/content"
printf 'disable:brov\n' >"$work/content/quillbox/config_170.txt"  # the recorded menu path expects Brov gone
: >"$work/content/promos/promos.txt"
mkdir -p "$work/data"
start_reference_server "$build" "$work/server" --content "$work/content" --store "$work/server.sqlite3" ||
  fail "the server did not start"
start_verifiers "$build" "$work" "$work/server.sqlite3" 1

app_command=("$build/quillbox" --headless --data-dir "$work/data" --set "ScoreServerBaseURL=$server_base"
  --set "ContentBaseURL=$server_base" --set "EventLogURL=$server_base")
app() { "${app_command[@]}" "$@" >/dev/null 2>&1; }
# A run of the app into the main menu until its log says TEXT once more than before (see app_runs.sh).
app_until() {
  run_until_logged "$work/data/quillbox.log" "$1" "${app_command[@]}" --frames 100000000 --size 640x480 ||
    fail "a run waiting for '$1' ended with status $?"
}
pending_runs() { sqlite3 "$work/data/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'PendingRunPosts'"; }
app_until "Read in remote config file:"  # the remote configuration, which takes Brov off the list, kept for the next start
app --replay "$here/../online/menu_to_game_over.txt" --frames 13000
# The run goes once its score is answered; a run that ended first sends both at the next start.
[ -z "$(pending_runs)" ] || app_until "GlobalHighScoreTable: sent queued run"
journal="$work/data/appprefs_bestrun_glim.qbrj"
[ -f "$journal" ] || fail "Glim's game over kept no run"

# The page as a browser shows it, or as an HTTP fetch gets it.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
page() {
  if command -v chromium >/dev/null; then
    chromium --headless=new "${sandbox[@]}" --disable-gpu --dump-dom "${server_base}getallum" 2>/dev/null
  else
    curl -sf "${server_base}getallum"
  fi
}
# The state of the page's row for a score (the last cell of its row), waiting up to 120 s for a verdict.
state_of() {
  local state=""
  for _ in $(seq 240); do
    state=$(curl -sf "${server_base}getallum" |
      sed -n "s|^<tr><td class=\"n\">[0-9]*</td><td class=\"n\">$1</td>.*<td>\([a-z ]*\)</td></tr>$|\1|p" | head -n 1)
    [ -n "$state" ] && [ "$state" != waiting ] && break
    sleep 0.5
  done
  echo "$state"
}

best=$(curl -sf "${server_base}getbestx?gameid=com.vexo.vexo1-glim")
score=${best#Score:}
score=${score%% *}
[[ "$score" =~ ^[1-9][0-9]*$ ]] || fail "getbestx answered '$best'"
[ "$(state_of "$score")" = verified ] || fail "Glim's score $score is not verified: $(state_of "$score")"
page | grep -q "<td class=\"n\">$score</td>.*<td>verified</td>" || fail "the page in the browser does not show it verified"
[[ "$(curl -sf "${server_base}getbestx?gameid=com.vexo.vexo1-glim")" == *" | Verified:yes" ]] ||
  fail "getbestx does not mark the verified best"
[ -z "$(pending_runs)" ] || fail "a delivered run is still queued"
! ls "$work/data"/appprefs_run_* >/dev/null 2>&1 || fail "a delivered run's journal was left in the data folder"

# Offline: with the server stopped the next game's score and run wait in the app; once it is back, the next
# start sends them, the run is verified, and later starts send nothing more.
stop_reference_server
sed 's/^seed .*/seed 8/' "$here/../online/menu_to_game_over.txt" >"$work/offline.txt"
app --replay "$work/offline.txt" --frames 13000
pending=$(pending_runs)
entry=$(grep -o 'entryid=[0-9a-f-]*' <<<"$pending" | cut -d= -f2)
[ -n "$entry" ] && [ "$(wc -l <<<"$pending")" = 1 ] || fail "the offline run is not queued: '$pending'"
[ -f "$work/data/appprefs_run_$entry.qbrj" ] || fail "the offline run's journal is not in the data folder"
start_reference_server "$build" "$work/server" --content "$work/content" --store "$work/server.sqlite3" ||
  fail "the server did not start again"
app_until "GlobalHighScoreTable: sent queued run $entry"
app --frames 120 --size 640x480
run_state() {
  sqlite3 "$work/server.sqlite3" "SELECT r.state FROM runs r JOIN scores s ON s.id = r.score_id WHERE s.entryid = '$1'"
}
for _ in $(seq 240); do [ "$(run_state "$entry")" = verified ] && break; sleep 0.5; done
[ "$(run_state "$entry")" = verified ] || fail "the offline run is '$(run_state "$entry")', not verified"
[ "$(sqlite3 "$work/server.sqlite3" "SELECT count(*) FROM runs")" = 2 ] || fail "expected two runs stored once each"
[ -z "$(pending_runs)" ] || fail "the offline run is still queued"

# Forged posts: each a score, then a run, as the app sends them.
post() {  # post ENTRY GAMEID SCORE GAMEOVER JOURNAL_FILE -> the run's HTTP status
  curl -sf -o /dev/null --data-urlencode "gameid=$2" --data-urlencode "appevent=Score:$3" -d userid=forger \
    -d "entryid=$1" "${server_base}logscore" || fail "the forged score $1 was not stored"
  base64 -w0 "$5" | tr '+/' '-_' | tr -d '=' | sed 's/^/journal=/' >"$work/journal.form"
  curl -s -o /dev/null -w '%{http_code}' -d userid=forger -d "entryid=$1" --data-urlencode "gameover=$4" \
    -d @"$work/journal.form" "${server_base}logrun"
}
line=$(sed -n 's/.*game over: appevent:\(finishgame[^ ]*\).*/\1/p' <("$build/quillbox" --verify-run "$journal" 2>/dev/null))
real=$(sed 's/.*score=\([0-9]*\).*/\1/' <<<"$line")
raised=$((real + 100000))
head -c 200 "$journal" >"$work/short.qbrj"
head -c $(((4096 + 8) * 1024)) /dev/zero >"$work/huge.qbrj"  # 8 KiB over the cap
[ "$(post raised com.vexo.vexo1-glim "$raised" "${line/score=$real/score=$raised}" "$journal")" = 200 ] ||
  fail "the raised score's run was not taken"
[ "$(post other-game com.vexo.vexo1-lurn $((real + 1)) "finishgame,sku=lurn,score=$((real + 1)),wave=1" "$journal")" = 200 ] ||
  fail "the other game's run was not taken"
[ "$(post short com.vexo.vexo1-glim $((real + 2)) "$line" "$work/short.qbrj")" = 200 ] || fail "the short run was not taken"
huge=$(post huge com.vexo.vexo1-glim $((real + 3)) "$line" "$work/huge.qbrj" || true)
[ "$huge" = 413 ] || fail "the huge journal was answered $huge, not refused"
[ "$(state_of "$raised")" = refuted ] || fail "the raised score is $(state_of "$raised")"
[ "$(state_of $((real + 1)))" = refuted ] || fail "the other game's score is $(state_of $((real + 1)))"
[ "$(state_of $((real + 2)))" = unverifiable ] || fail "the short run's score is $(state_of $((real + 2)))"
[ "$(state_of $((real + 3)))" = "no run" ] || fail "the huge journal's score shows $(state_of $((real + 3)))"
[ "$(sqlite3 "$work/server.sqlite3" "SELECT count(*) FROM runs")" = 5 ] || fail "expected five stored runs"

echo "verified_scores: ok (Glim's score $score verified and marked; an offline run sent later, once, and verified;" \
  "a raised score and another game's refuted," \
  "a short run unverifiable, a huge journal refused; page read with $(command -v chromium >/dev/null && echo Chromium || echo curl))"
