#!/usr/bin/env bash
# A run that cannot do what its flags asked ends with a non-zero status and one line saying why, each within
# 20 s: a missing game library (the critical-error screen), a screenshot or GUI-texts path that cannot be
# written, an unknown start scene, a replay broken off by a bad line, an unknown game, a run journal that is
# none; a sound run ends with 0.
# Usage: tests/app/exit_status.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A replay whose fourth frame line is not one: it must end the run (there is no quit line after it).
head -n 20 "$(dirname "$0")/glim_game_over.replay" >"$work/broken.replay"
echo "this is not a line" >>"$work/broken.replay"

# name|flags|expected status|a line the log must hold
cases=(
  "sound run|--frames 5 --screenshot $work/ok.png|0|screenshot written"
  "missing library|--frames 5 --library $work/none.so|1|NATIVELIB"
  "screenshot not writable|--frames 5 --screenshot $work/no/such/folder/x.png|1|screenshot"
  "GUI texts not writable|--frames 5 --gui-texts $work/no/such/folder/x.txt|1|GUI texts"
  "unknown scene|--frames 5 --scene nosuch|2|the scenes are: credits"
  "broken replay|--replay $work/broken.replay|1|broke off"
  "unknown game|--frames 5 --play nosuch|2|the games are:"
  "run journal that is none|--verify-run $work/broken.replay|1|is not a run journal"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name flags expected line <<<"$entry"
  rm -rf "$work/data" && mkdir "$work/data"
  status=0
  # shellcheck disable=SC2086  # the flags are words
  timeout 20 "$build/quillbox" --headless --data-dir "$work/data" $flags >"$work/out" 2>&1 || status=$?
  if [ "$status" != "$expected" ]; then
    echo "FAIL: $name: status $status, expected $expected"; sed 's/^/  /' "$work/out" | tail -5; failures=$((failures + 1))
  elif ! grep -q -- "$line" "$work/out"; then
    echo "FAIL: $name: no line with '$line'"; sed 's/^/  /' "$work/out" | tail -5; failures=$((failures + 1))
  else
    echo "ok: $name (status $status)"
  fi
done
exit $((failures > 0))
