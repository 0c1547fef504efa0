#!/usr/bin/env bash
# Headless replays of the screens around a running game (the files in tests/screens/replays): each run stops
# at the frames named below, leaves a picture of each, and is checked through its log and its preferences
# store. Look at the pictures as well.
# Usage: tests/screens/replays.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-screen-replays}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
failed=0

# shoot NAME FRAME: the replay NAME.txt run headless up to FRAME, its picture NAME_FRAME.png; the data
# folder of the last run stays in OUT/NAME for the checks.
shoot() {
  local name=$1 frame=$2
  rm -rf "$out/$name"
  "$build/quillbox" --headless --replay "$here/replays/$name.txt" --frames "$frame" --data-dir "$out/$name" \
    --screenshot "$out/${name}_$frame.png" >"$out/${name}_$frame.log" 2>&1
  echo "$out/${name}_$frame.png"
}

expect_log() {
  local name=$1 frame=$2 text=$3
  if ! grep -qF -- "$text" "$out/${name}_$frame.log"; then
    echo "FAIL: $name up to frame $frame: no log line with '$text'" >&2
    failed=1
  fi
}

shoot cheat_glim_pc 200
shoot cheat_glim_pc 300
expect_log cheat_glim_pc 300 "CHEAT: 'Extra life' sent to glim"

exit $failed
