#!/usr/bin/env bash
# Cold start and peak memory of quillbox in a 960 x 720 window on a private Xvfb. Cold start, with a fresh data
# folder and `--play glim`: the time the engine logs from its start (its first static initialiser) to the first
# presented frame, plus the time a launch takes to get there, bounded from above by a whole `--help` run (launch,
# loading the libraries, printing, exit); the median of RUNS runs each. Peak memory: the peak resident set of a run
# of 600 frames playing glim, and one playing qdx.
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
launch=$(for i in $(seq "$runs"); do
  started=$EPOCHREALTIME
  "$build/quillbox" --help >/dev/null
  awk -v s="$started" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", e - s }'
done | median)
first=$(for i in $(seq "$runs"); do
  "$build/quillbox" --frames 1 --size "$size" --data-dir "$work/cold-$i" --play glim 2>&1 >/dev/null |
    sed -n 's/.*ENGINE: first frame presented \([0-9.]*\) s after start.*/\1/p'
done | median)
[ -n "$first" ] || { echo "start_and_memory.sh: no 'first frame presented' line in the log" >&2; exit 1; }
awk -v l="$launch" -v f="$first" 'BEGIN {
  printf "cold start to the first presented frame: %.3f s (launch to main at most %.3f s, then %.3f s)\n", l + f, l, f
}'

for sku in glim qdx; do
  peak=$(/usr/bin/time -f '%M' "$build/quillbox" --frames 600 --size "$size" --data-dir "$work/peak-$sku" --play "$sku" \
           2>&1 >/dev/null | tail -n 1)
  printf 'peak resident memory playing %s: %.1f MiB\n' "$sku" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
done
