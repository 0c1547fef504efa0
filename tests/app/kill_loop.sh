#!/usr/bin/env bash
# Kills the app with SIGKILL at random moments from a game over on, as a crash or a power button would, and
# checks after each kill that nothing was lost: the high-score table with the new entry, the queued score, the
# game-over count and the play time are on disk, the preferences pass "pragma integrity_check", and the next
# start takes the saved table back as it is. Each run plays Glim from a fresh data folder to a game over that enters the table
# (the replay glim_game_over.replay); the kill comes 0 to 700 ms after the game-over write, which spans
# the game-over screen, the initials entry with its own write, and the title pages after it. Every other kill
# comes within 60 ms, where the initials are entered and saved, and every fourth at once. No score server
# answers, so the game's score must be queued in the store too. The best run kept at that game over is either
# absent or whole (--verify-run replays it to its game over).
# Then PLAYS more runs are killed during the round, 0 to 1 s (less when rounds end sooner) after its kept journal
# first appears: the kept round is whole, and the next start goes on from the step it holds (the in-process test
# pins that it is at most a second behind).
# Usage: tests/app/kill_loop.sh [BUILD_DIR] [KILLS] [PLAYS]; QB_KILL_SEED=N repeats a run's kill moments.
set -euo pipefail
build=${1:-build}
kills=${2:-24}
plays=${3:-8}
seed=${QB_KILL_SEED:-$$}
RANDOM=$seed
replay=$(dirname "$0")/glim_game_over.replay
block=appprefs_datablock_glim.txt
bestrun=appprefs_bestrun_glim.qbrj
round=appprefs_round_glim.qbrj
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

app() { "$build/quillbox" --headless --play glim --size 320x240 "$@"; }
stored() { sqlite3 "$1/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'Statistics-glim-$2'"; }
fail() {
  echo "kill_loop: $*" >&2
  exit 1
}

# The table a fresh Glim saves; a game over must leave another.
mkdir "$work/fresh"
app --frames 90 --data-dir "$work/fresh" >/dev/null 2>&1
fresh=$(<"$work/fresh/$block")

losses=0
afterInitials=0
for ((i = 1; i <= kills; i++)); do
  data=$work/run$i
  mkdir "$data"
  # No score server answers, so the game over's score stays queued in the store.
  "$build/quillbox" --headless --replay "$replay" --frames 1000000 --data-dir "$data" \
    --set ScoreServerBaseURL=http://127.0.0.1:9/ >"$work/run.log" 2>&1 &
  pid=$!
  # A sanitizer build under load takes well over 30 s to the game over; the bound is for a stuck run.
  deadline=$((SECONDS + 300))
  until [ -f "$data/$block" ] && [ "$(<"$data/$block")" != "$fresh" ]; do
    kill -0 "$pid" 2>/dev/null || fail "run $i ended before its game over (see its log below)" "$(cat "$work/run.log")"
    [ $SECONDS -lt $deadline ] || fail "run $i: no game over within 300 s"
    sleep 0.002
  done
  gameOver=$(<"$data/$block")
  [ $((i % 4)) -eq 1 ] || sleep "$(printf '0.%03d' $((RANDOM % (i % 2 ? 60 : 700))))"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true

  problems=()
  kept=$(cat "$data/$block" 2>/dev/null || true)
  [ "$(sqlite3 "$data/prefs.sqlite3" 'pragma integrity_check')" = ok ] || problems+=("preferences damaged")
  { [ -n "$kept" ] && [ "$kept" != "$fresh" ]; } || problems+=("the table lost its new entry")
  [ "$kept" = "$gameOver" ] || afterInitials=$((afterInitials + 1))
  [ "$(stored "$data" NumGameOvers)" = 1 ] || problems+=("game-over count '$(stored "$data" NumGameOvers)'")
  [[ $(sqlite3 "$data/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'PendingScorePosts'") == *entryid=* ]] \
    || problems+=("no queued score")
  awk -v s="$(stored "$data" SecondsPlayed2)" 'BEGIN { exit !(s > 0) }' || problems+=("no play time")
  if [ -e "$data/$bestrun" ]; then
    "$build/quillbox" --verify-run "$data/$bestrun" >"$work/verify.txt" 2>&1 || problems+=("best run damaged: $(cat "$work/verify.txt")")
    grep -q "^game over: appevent:finishgame" "$work/verify.txt" || problems+=("best run without its game over")
  fi
  [ ! -e "$data/$round" ] || problems+=("a round kept past its game over")

  app --frames 30 --data-dir "$data" >"$work/next.log" 2>&1
  grep -q "Found datablock of length $((${#kept} / 2))\.\.\. sending" "$work/next.log" || problems+=("the next start found no table")
  ! grep -q "damaged\|not taken back" "$work/next.log" || problems+=("the next start refused the table")
  [ "$(cat "$data/$block" 2>/dev/null)" = "$kept" ] || problems+=("the next start changed the table")
  [ "$(sqlite3 "$data/prefs.sqlite3" 'pragma integrity_check')" = ok ] || problems+=("preferences damaged after the next start")

  if [ ${#problems[@]} -gt 0 ]; then
    losses=$((losses + 1))
    echo "kill $i: LOST: ${problems[*]}"
  fi
  rm -rf "$data"
done
echo "kill_loop: $kills kills from the game over on, $afterInitials of them after the initials were saved;" \
  "$losses losses (seed $seed)"

spanMs=1000
for ((i = 1; i <= plays; i++)); do
  data=$work/play$i
  mkdir "$data"
  "$build/quillbox" --headless --replay "$replay" --frames 1000000 --data-dir "$data" \
    --set ScoreServerBaseURL=http://127.0.0.1:9/ >"$work/run.log" 2>&1 &
  pid=$!
  deadline=$((SECONDS + 300))  # a bound for a stuck run
  until [ -f "$data/$round" ]; do
    kill -0 "$pid" 2>/dev/null || fail "play $i ended before its round was kept (see its log below)" "$(cat "$work/run.log")"
    [ $SECONDS -lt $deadline ] || fail "play $i: no kept round within 300 s"
    sleep 0.002
  done
  sleep "$(printf '0.%03d' $((RANDOM % spanMs)))"
  # Stopped first, so the round is seen still running at the moment of the kill; a round that ended before it
  # (on a fast machine a round takes well under a second) is played again with kills sooner after its start.
  kill -STOP "$pid"
  if [ ! -f "$data/$round" ]; then
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$data"
    [ $spanMs -gt 10 ] || fail "play $i: its round always ended before the kill"
    spanMs=$((spanMs / 2))
    ((i--))
    continue
  fi
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true

  problems=()
  [ -f "$data/$round" ] || problems+=("no kept round")
  steps=
  if "$build/quillbox" --verify-run "$data/$round" >"$work/verify.txt" 2>&1; then
    steps=$(sed -n 's/^frames: //p' "$work/verify.txt")
  else
    problems+=("kept round damaged: $(cat "$work/verify.txt")")
  fi
  app --frames 40 --data-dir "$data" >"$work/next.log" 2>&1
  [ -z "$steps" ] || grep -q "went on with the kept round of glim at step $steps\b" "$work/next.log" \
    || problems+=("the next start did not go on from step $steps")
  ! grep -q "damaged" "$work/next.log" || problems+=("the next start refused a file")
  [ "$(sqlite3 "$data/prefs.sqlite3" 'pragma integrity_check')" = ok ] || problems+=("preferences damaged")
  if [ ${#problems[@]} -gt 0 ]; then
    losses=$((losses + 1))
    echo "play kill $i: LOST: ${problems[*]}"
  fi
  rm -rf "$data"
done
echo "kill_loop: $plays kills during play; $losses losses in all (seed $seed)"
[ $losses -eq 0 ]
