#!/usr/bin/env bash
# Whole-process runs in a real window under Xvfb, 1000 frames each, beside the streaming floor
# (bench_floor_process, headless): the main menu from a fresh start (first run: every game new, the demo
# running) and, for reference, --play glim. Three interleaved rounds; prints each run's CPU seconds (user +
# system) per 1000 frames and its ratio to the floor of the same round.
# Usage: bench/menu_window.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
build=${1:-build}
frames=${2:-1000}
work=$(mktemp -d)
Xvfb -displayfd 1 -screen 0 1600x1000x24 >"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# Prints the CPU seconds (user + system) of one command.
cpu_seconds() {
  local out
  out=$( { /usr/bin/env TIMEFORMAT='%U %S' bash -c 'time "$@" >/dev/null 2>&1' _ "$@"; } 2>&1 | tail -n 1)
  awk '{ printf "%.3f", $1 + $2 }' <<<"$out"
}
window() {
  rm -rf "$work/data"
  cpu_seconds "$build/quillbox" --frames "$frames" --size 1280x720 --data-dir "$work/data" "$@"
}

for round in 1 2 3; do
  floor=$(cpu_seconds "$build/bench_floor_process" --frames "$frames")
  menu=$(window)
  glim=$(window --play glim)
  awk -v r="$round" -v n="$frames" -v f="$floor" -v m="$menu" -v g="$glim" 'BEGIN {
    k = 1000 / n
    printf "round %d: floor %.3f s, menu %.3f s (%.2fx), play glim %.3f s (%.2fx) CPU per 1000 frames\n",
           r, f * k, m * k, m / f, g * k, g / f
  }'
done
