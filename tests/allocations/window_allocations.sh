#!/usr/bin/env bash
# Steady frames in a window allocate nothing of their own: quillbox in a window on a private Xvfb, with
# libqb_allocation_count.so put before it, playing glim by keys, in the pause menu over glim, playing glim by touch
# on a phone and in the main menu with its demo (the bench's recorded rounds). Of 120 presents after a case's first
# ones, every allocation is counted but those SDL makes inside its presents and its event polling (the window
# system's own, which the bare SDL floor makes too); a single one fails the case. The rounds are counted from their
# fifth second on (150 presents; the sound pool is made before play starts), the pause menu from its eighth (420);
# the menu within its title's first 8 s (from 150 presents), before the first message of the day is laid out (a run
# whose count ends later is tried again, at most three times).
# Usage: tests/allocations/window_allocations.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$0")
source "$here/../support/private_xvfb.sh"
source "$here/../support/recorded_rounds.sh"
build=${1:?usage: window_allocations.sh BUILD_DIR}
counter=$build/libqb_allocation_count.so
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed (scripts/setup installs it)"; exit 77; }
[ -f "$counter" ] || { echo "FAIL: $counter is missing (build the bench folder)" >&2; exit 1; }

start_private_xvfb_in_temp 1280x1024x24 || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
write_rounds "$work" 1150

# Runs a case once; sets all, presents, sdl and ended (its count's end, in seconds) from its line, all empty
# when there is none.
run_case() {
  local name=$1 skip=$2 data="$work/data-$1"
  rm -rf "$data"
  mkdir -p "$data"
  LD_PRELOAD="$counter" QB_SKIP_PRESENTS=$skip QB_COUNT_PRESENTS=120 \
    "$build/quillbox" --frames 1150 --seed 20270102 --data-dir "$data" --replay "$work/$name.txt" >"$data/out" 2>&1
  line=$(grep '^ALLOCATIONS:' "$data/out" | tail -n 1)
  all=""
  read -r all presents sdl ended < <(sed -n \
    's/^ALLOCATIONS: \([0-9]*\) over \([0-9]*\) presents, \([0-9]*\) inside SDL, ended \([0-9.]*\) s.*/\1 \2 \3 \4/p' \
    <<<"$line")
}
# Whether the menu's count ran into its first message of the day, laid out 8 s after the title shows.
past_title() { [ "$1" = start ] && [ -n "${all:-}" ] && awk -v s="$ended" 'BEGIN { exit !(s >= 8) }'; }

failures=0
for run in "glim 150" "paused 420" "phone 150" "start 150"; do
  read -r name skip <<<"$run"
  run_case "$name" "$skip"
  for try in 2 3; do  # a machine too busy for the menu's presents in 8 s gets two more tries
    past_title "$name" || break
    echo "start: the count ended ${ended} s in, past the title's first 8 s; again (try $try of 3)"
    run_case "$name" "$skip"
  done
  if past_title "$name"; then
    echo "FAIL: start: no count ended within the title's first 8 s (the last at ${ended} s)" >&2
    failures=$((failures + 1))
  elif [ -z "${all:-}" ] || [ "$presents" -lt 120 ]; then
    echo "FAIL: $name: no count of 120 presents (${line:-no ALLOCATIONS line})" >&2
    failures=$((failures + 1))
  elif [ $((all - sdl)) -gt 0 ]; then
    echo "FAIL: $name: $((all - sdl)) allocations over $presents presents besides SDL's $sdl" >&2
    failures=$((failures + 1))
  else
    echo "ok: $name: none over $presents presents (SDL's own: $sdl; ended ${ended} s in)"
  fi
done
exit $((failures > 0))
