#!/usr/bin/env bash
# Starts the app on a data folder whose Glim data block is hostile or damaged, one case at a time: a link to a
# system file, a link to /dev/zero, a FIFO, a folder, 100 MB, binary bytes, an odd length, an empty file. Each
# time the app must run its 30 frames within a second, log exactly one error line (the one naming the block),
# keep the bad file aside as it was, never send what it found to the game, and play: leave a fresh table.
# Usage: tests/app/hostile_files.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
block=appprefs_datablock_glim.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The table a fresh Glim saves, which a run on a refused block must leave.
mkdir "$work/fresh"
"$build/quillbox" --headless --play glim --size 320x240 --frames 30 --data-dir "$work/fresh" >/dev/null 2>&1
fresh=$(<"$work/fresh/$block")

# name|how to make it|what the kept file must be (test(1) flag)
cases=(
  "link to a system file|ln -s /etc/passwd B|-L"
  "link to /dev/zero|ln -s /dev/zero B|-L"
  "FIFO|mkfifo B|-p"
  "folder|mkdir B|-d"
  "100 MB|truncate -s 100M B|-f"
  "binary|printf '\\177ELF\\001\\002\\377\\000' >B|-f"
  "odd length|printf 'EhAaAaBdIiAaAfF' >B|-f"
  "empty|: >B|-f"
)

failures=0
for c in "${cases[@]}"; do
  IFS='|' read -r name make kind <<<"$c"
  data=$work/case
  rm -rf "$data"
  mkdir "$data"
  (cd "$data" && eval "${make//B/$block}")
  before=$(cd "$data" && ls -ld "$block" | cut -c1)
  [ "$kind" != -f ] || sum=$(md5sum <"$data/$block")
  start=$(date +%s%N)
  timeout -k 2 20 "$build/quillbox" --headless --play glim --size 320x240 --frames 30 --data-dir "$data" \
    >"$work/out.log" 2>&1 || true
  ms=$((($(date +%s%N) - start) / 1000000))

  problems=()
  [ $ms -le 1000 ] || problems+=("took ${ms} ms")
  errors=$(grep '^ERROR' "$work/out.log" || true)
  [[ $errors == "ERROR: GAME: data block file '$block' "*"; kept as '$block.damaged-"* && $errors != *$'\n'* ]] \
    || problems+=("error lines: '${errors:0:300}'")
  grep -q "No datablock found." "$work/out.log" || problems+=("something was sent to the game")
  kept=$(ls -d "$data/$block".damaged-* 2>/dev/null | head -1 || true)
  { [ -n "$kept" ] && test "$kind" "$kept" && [ "$(ls -ld "$kept" | cut -c1)" = "$before" ]; } \
    || problems+=("the bad file was not kept aside as it was")
  [ "$kind" != -f ] || [ -z "$kept" ] || [ "$(md5sum <"$kept")" = "$sum" ] || problems+=("the kept file changed")
  { [ -f "$data/$block" ] && [ ! -L "$data/$block" ] && [ "$(<"$data/$block")" = "$fresh" ]; } \
    || problems+=("no fresh table saved: did it play?")

  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok      $name (${ms} ms)"
  else
    echo "FAILED  $name: ${problems[*]}"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ]
