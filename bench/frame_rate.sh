#!/usr/bin/env bash
# Whole-process cost in a window: the streaming floor (bench_floor_process) and quillbox playing glim, playing qdx,
# in the pause menu over glim, and from its start (the main menu with its demo by the time the runs are measured),
# each in a 960 x 720 window on a private Xvfb on a 60 Hz display.
# The cases run interleaved, three rounds. A case's cost is the CPU of a run of WARM + FRAMES frames less that of a
# run of WARM frames, per second of the difference in running time (so start-up and shutdown drop out, and a case
# that runs at fewer frames a second, the pause menu, is compared over the same time); it is printed in
# milliseconds of CPU per second, with its ratio to the floor's and its frame rate.
# Usage: bench/frame_rate.sh [BUILD_DIR] [FRAMES] [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/../tests/support/private_xvfb.sh"
build=${1:-build}
frames=${2:-1000}
rounds=${3:-3}
warm=150
size=960x720
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "frame_rate.sh: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

start_private_xvfb_in_temp 1280x1024x24 || { echo "frame_rate.sh: Xvfb did not start" >&2; exit 1; }

# Runs one case for n frames; prints "CPU-seconds wall-seconds".
run_case() {
  local name=$1 n=$2 data="$work/data-$1"
  rm -rf "$data" && mkdir -p "$data"
  local cmd
  case $name in
    floor) cmd=("$build/bench_floor_process" --frames "$n" --window "$size") ;;
    start) cmd=("$build/quillbox" --frames "$n" --size "$size" --data-dir "$data") ;;
    glim | paused) cmd=("$build/quillbox" --frames "$n" --size "$size" --data-dir "$data" --play glim) ;;
    qdx) cmd=("$build/quillbox" --frames "$n" --size "$size" --data-dir "$data" --play qdx) ;;
  esac
  local started=$EPOCHREALTIME
  ( TIMEFORMAT='%3U %3S'; time "${cmd[@]}" >/dev/null 2>&1 ) 2>"$work/time" &
  local pid=$!
  if [ "$name" = paused ]; then  # Escape once the game runs: the pause menu for the rest of the run
    local window
    window=$(xdotool search --sync --name QuillBox | head -n 1)
    sleep 0.8
    xdotool windowfocus --sync "$window" key Escape
  fi
  wait "$pid"
  local ended=$EPOCHREALTIME
  awk -v t="$(cat "$work/time")" -v s="$started" -v e="$ended" \
    'BEGIN { split(t, u, " "); printf "%.3f %.3f\n", u[1] + u[2], e - s }'
}

cases=(floor glim qdx paused start)
declare -A cpu fps
for round in $(seq "$rounds"); do
  for name in "${cases[@]}"; do
    read -r short_cpu short_wall < <(run_case "$name" "$warm")
    read -r long_cpu long_wall < <(run_case "$name" $((warm + frames)))
    cpu[$name]+="$(awk -v a="$long_cpu" -v b="$short_cpu" -v c="$long_wall" -v d="$short_wall" \
      'BEGIN { printf "%.2f", (a - b) * 1000 / (c - d) }') "
    fps[$name]+="$(awk -v a="$long_wall" -v b="$short_wall" -v f="$frames" 'BEGIN { printf "%.1f", f / (a - b) }') "
  done
  echo "round $round of $rounds done" >&2
done

# Each case: the median of its rounds, and its ratio to the floor's median.
median() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
floor=$(median "${cpu[floor]}")
printf '%-8s %22s %10s %8s   %s\n' case "CPU ms per second" "x floor" "fps" "rounds (CPU ms per second)"
for name in "${cases[@]}"; do
  m=$(median "${cpu[$name]}")
  printf '%-8s %22.1f %10.2f %8.1f   %s\n' "$name" "$m" "$(awk -v a="$m" -v b="$floor" 'BEGIN { print a / b }')" \
    "$(median "${fps[$name]}")" "${cpu[$name]}"
done
