#!/usr/bin/env bash
# Holds the preferences store's write lock from another connection for 5 s while the app starts and plays Glim
# to a game over (the replay glim_game_over.replay). The app must keep the session in memory meanwhile and,
# once the lock clears, write it: within 3 s the launch count, the game over and the play time are on disk, and
# they stay there when the app is then killed (no help from a clean exit). The other connection's own write
# stays too, the file passes "pragma integrity_check", and the log says "locked" once and "free again" once.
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
deadline=$((SECONDS + 3))
until [ "$(stored NumLaunches)" = 2 ] && [ "$(stored NumGameOvers)" = 1 ]; do
  [ $SECONDS -lt $deadline ] || fail "3 s after the lock cleared the session is not on disk: launches" \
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
