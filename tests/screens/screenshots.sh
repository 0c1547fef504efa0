#!/usr/bin/env bash
# Headless screenshots of the menus, each driven by a replay file of tests/screens/replays: the game list
# with the attract demo on a PC, a phone, a tablet and a TV (twice, a second apart: the demo must move), the
# details panel's game text, the quit confirmation on a PC and a TV, and the critical-error screen of a
# library that cannot be loaded. Look at every one.
# Usage: tests/screens/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-screenshots}
replays=$(dirname "$0")/replays
mkdir -p "$out"

# shoot NAME REPLAY FRAMES [flags...]: one run from a fresh data folder, its last frame as NAME.png.
shoot() {
  local name=$1 replay=$2 frames=$3
  shift 3
  local data
  data=$(mktemp -d)
  "$build/quillbox" --headless --replay "$replays/$replay.txt" --frames "$frames" --data-dir "$data" \
    --screenshot "$out/$name.png" "$@" >"$out/$name.log" 2>&1 || true  # the critical-error run ends with 1
  rm -rf "$data"
  echo "$out/$name.png"
}

for shape in pc phone tablet tv; do
  shoot "list_$shape" "list_$shape" 120
  shoot "list_${shape}_1s_later" "list_$shape" 180
  cmp -s "$out/list_$shape.png" "$out/list_${shape}_1s_later.png" && { echo "the demo did not move on $shape"; exit 1; }
done
shoot appinfo_pc appinfo_pc 90
shoot appinfo_phone appinfo_phone 90
shoot appinfo_tv appinfo_tv 90
shoot quit_pc quit_pc 90
shoot quit_tv quit_tv 90
shoot critical_error list_pc 30 --library /nonexistent/libdozadud.so
