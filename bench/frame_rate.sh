#!/usr/bin/env bash
# Whole-process cost in a window on a private Xvfb at 60 Hz: the streaming floor (bench_floor_process, 960 x 720) and
# quillbox playing a round of glim and of qdx, in the pause menu over glim and from its start (the main menu with its
# demo by the time the runs are measured), all 960 x 720, then glim played by touch on a 540 x 960 phone (fingers
# on the arrows and fire) and on a 1024 x 768 tablet held landscape (the side buttons beside the picture). Each
# quillbox case is a recorded-input file (tests/support/recorded_rounds.sh), so every run plays the same.
# The cases run interleaved, three rounds. A case's cost is the CPU of a run of WARM + FRAMES frames less that of a
# run of WARM frames, per second of the difference in running time (so start-up and shutdown drop out, and a case
# that runs at fewer frames a second, the pause menu, is compared over the same time); it is printed in
# milliseconds of CPU per second, with its ratio to the floor's, the frames presented a second and the heap
# allocations per present of the long run after the presents of the short one (libqb_allocation_count.so, put
# before the program, counts both, SDL's allocations included).
# Usage: bench/frame_rate.sh [BUILD_DIR] [FRAMES] [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/../tests/support/private_xvfb.sh"
source "$(dirname "$0")/../tests/support/recorded_rounds.sh"
build=${1:-build}
frames=${2:-1000}
rounds=${3:-3}
warm=150
counter=$build/libqb_allocation_count.so
command -v Xvfb >/dev/null || { echo "frame_rate.sh: Xvfb is missing (scripts/setup installs it)" >&2; exit 1; }
[ -f "$counter" ] || { echo "frame_rate.sh: $counter is missing (build the bench folder)" >&2; exit 1; }

start_private_xvfb_in_temp 1280x1024x24 || { echo "frame_rate.sh: Xvfb did not start" >&2; exit 1; }

# The recorded input of each case, long enough for the longest run.
write_rounds "$work" $((warm + frames + 60))

# Runs one case for n frames, its allocations counted after its first skip presents; prints "CPU-seconds
# wall-seconds presents allocations-counted presents-counted".
run_case() {
  local name=$1 n=$2 skip=$3 data="$work/data-$1"
  rm -rf "$data" && mkdir -p "$data"
  local cmd
  case $name in
    floor) cmd=("$build/bench_floor_process" --frames "$n" --window 960x720) ;;
    *) cmd=("$build/quillbox" --frames "$n" --data-dir "$data" --replay "$work/$name.txt") ;;
  esac
  local started=$EPOCHREALTIME
  ( TIMEFORMAT='%3U %3S'; time LD_PRELOAD="$counter" QB_SKIP_PRESENTS=$skip "${cmd[@]}" >"$work/out" 2>&1 ) 2>"$work/time"
  local ended=$EPOCHREALTIME
  local counts allocations counted
  counts=$(sed -n 's/^ALLOCATIONS: \([0-9]*\) over \([0-9]*\) presents.*/\1 \2/p' "$work/out" | tail -n 1)
  [ -n "$counts" ] || { echo "frame_rate.sh: $name printed no allocation count" >&2; exit 1; }
  read -r allocations counted <<<"$counts"
  awk -v t="$(cat "$work/time")" -v s="$started" -v e="$ended" -v a="$allocations" -v c="$counted" -v k="$skip" \
    'BEGIN { split(t, u, " "); printf "%.3f %.3f %d %d %d\n", u[1] + u[2], e - s, c + k, a, c }'
}

cases=(floor glim qdx paused start phone tablet)
declare -A cpu fps allocs
for round in $(seq "$rounds"); do
  for name in "${cases[@]}"; do
    read -r short_cpu short_wall short_presents _ _ < <(run_case "$name" "$warm" 0)
    read -r long_cpu long_wall long_presents long_allocs counted < <(run_case "$name" $((warm + frames)) "$short_presents")
    cpu[$name]+="$(awk -v a="$long_cpu" -v b="$short_cpu" -v c="$long_wall" -v d="$short_wall" \
      'BEGIN { printf "%.2f", (a - b) * 1000 / (c - d) }') "
    fps[$name]+="$(awk -v a="$long_wall" -v b="$short_wall" -v p="$((long_presents - short_presents))" \
      'BEGIN { printf "%.1f", p / (a - b) }') "
    allocs[$name]+="$(awk -v a="$long_allocs" -v p="$counted" 'BEGIN { printf "%.2f", (p > 0 ? a / p : 0) }') "
  done
  echo "round $round of $rounds done" >&2
done

# Each case: the median of its rounds, and its ratio to the floor's median; then every round's CPU.
median() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
floor=$(median "${cpu[floor]}")
printf '%-8s %18s %8s %10s %14s   %s\n' case "CPU ms per second" "x floor" "presents/s" "allocs/present" \
  "rounds (CPU ms per second)"
for name in "${cases[@]}"; do
  m=$(median "${cpu[$name]}")
  printf '%-8s %18.1f %8.2f %10.1f %14.2f   %s\n' "$name" "$m" "$(awk -v a="$m" -v b="$floor" 'BEGIN { print a / b }')" \
    "$(median "${fps[$name]}")" "$(median "${allocs[$name]}")" "${cpu[$name]}"
done
