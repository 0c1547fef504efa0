#!/usr/bin/env bash
# Holds the preferences store's write lock from another connection for 5 s while the app starts and plays Glim
# to a game over (the replay glim_game_over.replay). The app must keep the session in memory meanwhile and,
# once the lock clears, write it: within 3 s of the lock clearing and the game over, the launch count, the game
# over and the play time are on disk, and they stay there when the app is then killed (no help from a clean
# exit). The other connection's own write stays too, the file passes "pragma integrity_check", and the log says
# "locked" once and "free again" once. Then the same game through a disk that is full from the start until
# after the game over, and a second copy of the app started on the same data folder (below).
# Usage: tests/app/locked_store.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'kill -9 "${app:-}" "${locker:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
store=$work/prefs.sqlite3
replay=$(dirname "$0")/glim_game_over.replay

stored() { sqlite3 "$store" "SELECT value FROM prefs WHERE key = 'Statistics-glim-$1'"; }
fail() {
  echo "locked_store: $*" >&2
  exit 1
}

# A first session, so the store exists (in WAL mode) with one launch.
"$build/quillbox" --headless --play glim --size 320x240 --frames 10 --data-dir "$work" >/dev/null 2>&1
[ "$(stored NumLaunches)" = 1 ] || fail "the first session left no launch count"
block=$work/appprefs_datablock_glim.txt
fresh=$(<"$block")

{
  echo "BEGIN IMMEDIATE;"
  echo "INSERT INTO prefs(key, kind, value) VALUES('other-program', 0, 7);"
  sleep 5
  echo "COMMIT;"
} | sqlite3 "$store" &
locker=$!
sleep 0.3  # the lock is taken

"$build/quillbox" --headless --replay "$replay" --frames 1000000 --data-dir "$work" >"$work/app.log" 2>&1 &
app=$!
sleep 2
[ "$(stored NumLaunches)" = 1 ] || fail "the launch count reached the file while it was locked?"
grep -q "NumGameOvers" <(sqlite3 "$store" "SELECT key FROM prefs") && fail "the game over reached the file while it was locked?"

wait "$locker"
# The game over's own file does not wait for the store; a slow (sanitizer) build may reach it after the lock.
deadline=$((SECONDS + 120))
until [ "$(<"$block")" != "$fresh" ]; do
  [ $SECONDS -lt $deadline ] || fail "no game over within 120 s of the lock clearing"
  sleep 0.05
done
deadline=$((SECONDS + 3))
until [ "$(stored NumLaunches)" = 2 ] && [ "$(stored NumGameOvers)" = 1 ]; do
  [ $SECONDS -lt $deadline ] || fail "3 s after the lock cleared and the game ended the session is not on disk: launches" \
    "'$(stored NumLaunches)', game overs '$(stored NumGameOvers)'"
  sleep 0.05
done
kill -9 "$app"
wait "$app" 2>/dev/null || true

awk -v s="$(stored SecondsPlayed2)" 'BEGIN { exit !(s > 0) }' || fail "no play time on disk"
[ "$(sqlite3 "$store" "SELECT value FROM prefs WHERE key = 'other-program'")" = 7 ] || fail "the other write was lost"
[ "$(sqlite3 "$store" 'pragma integrity_check')" = ok ] || fail "the store is damaged"
[ "$(grep -c "is locked by another program" "$work/app.log")" = 1 ] || fail "not one 'locked' line"
[ "$(grep -c "is free again" "$work/app.log")" = 1 ] || fail "not one 'free again' line"
echo "locked_store: locked 5 s at start-up; afterwards on disk: launches $(stored NumLaunches)," \
  "game overs $(stored NumGameOvers), play time $(stored SecondsPlayed2) s"

# A full disk from the start to past the game over, freed before quitting. RLIMIT_FSIZE stands in for the full
# disk: it needs no privileges and no file system of its own, every write into a file fails as on a full disk,
# and prlimit frees it in the running app (SIGXFSZ ignored, so a write fails instead of ending the process; the
# log goes through a pipe, which the limit does not touch). The store cannot even be opened at start. Once the
# disk is free the launch, the game over, the play time and the queued score must reach the store within 3 s,
# and the quit must write the finished game's table entry.
"$build/quillbox" --headless --play glim --size 320x240 --frames 10 --data-dir "$work" >/dev/null 2>&1  # no WAL left
launches=$(stored NumLaunches)
table=$(<"$block")
exec 3> >(exec cat >"$work/full.log")
logger=$!
( trap '' XFSZ; exec prlimit --fsize=0:unlimited "$build/quillbox" --headless --replay "$replay" --frames 1000000 \
    --data-dir "$work" --set ScoreServerBaseURL=http://127.0.0.1:9/ ) >&3 2>&3 &
app=$!
exec 3>&-
deadline=$((SECONDS + 120))
until grep -q "ReportNativeFinishgameEvent" "$work/full.log"; do
  [ $SECONDS -lt $deadline ] || fail "full disk: no game over within 120 s"
  sleep 0.05
done
sleep 0.5
[ "$(<"$block")" = "$table" ] || fail "full disk: the table reached the file while the disk was full?"
prlimit --pid "$app" --fsize=unlimited:unlimited
deadline=$((SECONDS + 3))
until [ "$(stored NumLaunches)" = $((launches + 1)) ] && [ "$(stored NumGameOvers)" = 2 ] &&
  [[ $(sqlite3 "$store" "SELECT value FROM prefs WHERE key = 'PendingScorePosts'") == *entryid=* ]]; do
  [ $SECONDS -lt $deadline ] || fail "full disk: 3 s after it was freed the session is not on disk: launches" \
    "'$(stored NumLaunches)', game overs '$(stored NumGameOvers)', queued scores" \
    "'$(sqlite3 "$store" "SELECT value FROM prefs WHERE key = 'PendingScorePosts'")'"
  sleep 0.05
done
kill -TERM "$app"
wait "$app" || fail "full disk: the app did not end cleanly"
[ "$(<"$block")" != "$table" ] || fail "full disk: the finished game's table entry was lost"
deadline=$((SECONDS + 5))  # the pipe's reader writes the last lines after the app ended
while kill -0 "$logger" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
[ "$(grep -c "cannot be opened" "$work/full.log")" = 1 ] || fail "full disk: not one 'cannot be opened' line"
[ "$(grep -c "can be written again; " "$work/full.log")" = 1 ] || fail "full disk: not one 'written again' line:" "$(grep PREFS "$work/full.log")"
[ "$(sqlite3 "$store" 'pragma integrity_check')" = ok ] || fail "full disk: the store is damaged"
echo "locked_store: disk full until the game over; afterwards on disk: launches $(stored NumLaunches)," \
  "game overs $(stored NumGameOvers), the table entry, a queued score"

# A second copy of the app on the same data folder refuses to start, says why and ends with status 3, touching
# nothing there, while the first plays on.
launches=$(($(stored NumLaunches) + 1))
"$build/quillbox" --headless --play glim --size 320x240 --frames 1000000 --data-dir "$work" >"$work/first.log" 2>&1 &
app=$!
deadline=$((SECONDS + 30))
until [ "$(stored NumLaunches)" = $launches ]; do
  [ $SECONDS -lt $deadline ] || fail "second copy: the first copy did not count its launch within 30 s"
  sleep 0.05
done
status=0
timeout -k 2 20 "$build/quillbox" --headless --play glim --size 320x240 --frames 30 --data-dir "$work" \
  >"$work/second.log" 2>&1 || status=$?
[ $status -eq 3 ] || fail "second copy: exit status $status, not 3"
grep -q "another copy of QuillBox is using the data folder" "$work/second.log" || fail "second copy: no line says why"
[ "$(stored NumLaunches)" = "$launches" ] || fail "second copy: it counted a launch"
kill -0 "$app" || fail "second copy: the first copy ended"
kill -TERM "$app"
wait "$app" || fail "second copy: the first copy did not end cleanly"
echo "locked_store: a second copy on the data folder refused with status 3; the first played on"
