#!/usr/bin/env bash
# Cold start and peak memory of quillbox in a 960 x 720 window on a private Xvfb. Cold start, with a fresh data
# folder and `--play glim`: the time the engine logs from its start (its first static initialiser) to the first
# presented frame, plus the time a launch takes to get there, bounded from above by a whole `--help` run (launch,
# loading the libraries, printing, exit); the median of RUNS runs each. The streaming floor (bench_floor_process) is
# timed the same way in the same run, its launch bounded by a run of no frames. Peak memory: the peak resident set
# of a run of 600 frames playing glim, and one playing qdx.
# Usage: bench/start_and_memory.sh [BUILD_DIR] [RUNS]
set -euo pipefail
source "$(dirname "$0")/../tests/support/private_xvfb.sh"
build=${1:-build}
runs=${2:-7}
size=960x720
command -v Xvfb >/dev/null || { echo "start_and_memory.sh: Xvfb is missing (scripts/setup installs it)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "start_and_memory.sh: /usr/bin/time is missing" >&2; exit 1; }

start_private_xvfb_in_temp 1280x1024x24 || { echo "start_and_memory.sh: Xvfb did not start" >&2; exit 1; }

"$build/quillbox" --frames 1 --size "$size" --data-dir "$work/warm" >/dev/null 2>&1  # the files in the page cache

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Seconds a command takes from its launch to its end.
wall() {
  local started=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  awk -v s="$started" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", e - s }'
}
# The seconds a program's log gives from its start to its first present.
first_present() { sed -n 's/.*first frame presented \([0-9.]*\) s after start.*/\1/p'; }
# Ours and the floor's, each measured the same way, their runs taking turns: a launch that does nothing (--help;
# the floor's zero frames), then the time the program logs to its first present in the window.
for i in $(seq "$runs"); do
  echo "launch $(wall "$build/quillbox" --help)"
  echo "floorlaunch $(wall "$build/bench_floor_process" --frames 0)"
  echo "first $("$build/quillbox" --frames 1 --size "$size" --data-dir "$work/cold-$i" --play glim 2>&1 >/dev/null | first_present)"
  echo "floorfirst $("$build/bench_floor_process" --frames 1 --window "$size" 2>&1 >/dev/null | first_present)"
done >"$work/starts"
of() { awk -v k="$1" '$1 == k && NF == 2 { print $2 }' "$work/starts" | median; }
launch=$(of launch) first=$(of first) floorlaunch=$(of floorlaunch) floorfirst=$(of floorfirst)
[ -n "$first" ] && [ -n "$floorfirst" ] || { echo "start_and_memory.sh: no 'first frame presented' line" >&2; exit 1; }
awk -v l="$launch" -v f="$first" -v fl="$floorlaunch" -v ff="$floorfirst" 'BEGIN {
  printf "cold start to the first presented frame: %.3f s (launch to main at most %.3f s, then %.3f s)\n", l + f, l, f
  printf "the floor the same way: %.3f s (%.3f s, then %.3f s); ours %.2fx the floor\n", fl + ff, fl, ff, (l + f) / (fl + ff)
}'

for sku in glim qdx; do
  peak=$(/usr/bin/time -f '%M' "$build/quillbox" --frames 600 --size "$size" --data-dir "$work/peak-$sku" --play "$sku" \
           2>&1 >/dev/null | tail -n 1)
  printf 'peak resident memory playing %s: %.1f MiB\n' "$sku" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
done
