#!/usr/bin/env bash
# SIGINT and SIGTERM end a windowed run the way closing the window does: during play (the game's data block is
# saved and the run exits 0) and during start-up. The app runs in a window on a private Xvfb, started in the
# background from this script, so SIGINT reaches it as ignored and the app must take it back.
# Usage: tests/app/windowed_quit_signals.sh QUILLBOX
set -uo pipefail
source "$(dirname "$0")/../support/private_xvfb.sh"
quillbox=${1:?usage: windowed_quit_signals.sh QUILLBOX}
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is missing; scripts/setup installs it" >&2; exit 1; }

start_private_xvfb_in_temp 1024x768x24 || { echo "FAIL: Xvfb did not start" >&2; exit 1; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Waits up to 60 s (a bound for a stuck run, not a slow one) for a line matching pattern in the run's log.
wait_for_log() {
  local log=$1 pattern=$2
  for _ in $(seq 600); do
    grep -q -- "$pattern" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 60 s for the app to exit; sets status to its exit status, or to "running".
wait_for_exit() {
  status=running
  for _ in $(seq 600); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid"
      status=$?
      return
    fi
    sleep 0.1
  done
}

# One run: start quillbox playing glim, wait for the moment, send the signal, check how it ended.
check() {
  local signal=$1 moment=$2 pattern=$3
  local data="$work/data-$signal-$moment"
  mkdir -p "$data"
  "$quillbox" --size 640x480 --data-dir "$data" --play glim >"$data/out.log" 2>&1 &
  app_pid=$!
  wait_for_log "$data/out.log" "$pattern" || fail "$signal $moment: the run never logged '$pattern'"
  [ "$moment" = play ] && sleep 0.5  # some frames of play
  kill -s "$signal" "$app_pid"
  wait_for_exit
  if [ "$status" = running ]; then
    fail "$signal $moment: the run went on after the signal"
    kill -KILL "$app_pid"
  elif [ "$status" != 0 ]; then
    fail "$signal $moment: the run exited with status $status"
  fi
  app_pid=
  grep -q "ENGINE: quit requested" "$data/out.log" || fail "$signal $moment: no 'ENGINE: quit requested' line"
  if [ "$moment" = play ]; then
    grep -q "playing:" "$data/out.log" || fail "$signal $moment: the game never ran"
    [ -s "$data/appprefs_datablock_glim.txt" ] || fail "$signal $moment: the game's data block was not saved"
  fi
  [ "$failures" = 0 ] && echo "ok: $signal during $moment"
}

for signal in INT TERM; do
  check "$signal" play "ResetAndInitializeAppWithDataAndParameters"
  check "$signal" start-up "starting as"
done
exit $((failures > 0))
