#!/usr/bin/env bash
# Starts the app on a data folder whose Glim data block is hostile or damaged, one case at a time: a link to a
# system file, a link to /dev/zero, a FIFO, a folder, 100 MB, binary bytes, an odd length, an empty file. Each
# time the app must run its 30 frames and end by itself (a hang is cut at 120 s, a bound for a loaded machine, not
# a speed test), log exactly one error line (the one naming the block), keep the bad file aside as it was, never
# send what it found to the game, and play: leave a fresh table. Then the
# log and the preferences store (and its journal files) as links, FIFOs and folders, and a log whose rotation
# is blocked by a folder.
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
  status=0
  timeout -k 5 120 "$build/quillbox" --headless --play glim --size 320x240 --frames 30 --data-dir "$data" \
    >"$work/out.log" 2>&1 || status=$?
  ms=$((($(date +%s%N) - start) / 1000000))

  problems=()
  [ $status -ne 124 ] && [ $status -ne 137 ] || problems+=("hung: cut off after ${ms} ms")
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
# The log and the preferences store under hostile names: each run must end by itself, keep what was there aside
# as it was (a link's target untouched), log it, and run on a fresh regular file.
# name|how to make it|the file that was hostile|what the kept one must be|check after the run
others=(
  "log is a FIFO|mkfifo quillbox.log|quillbox.log|-p|grep -q 'starting as' quillbox.log"
  "log is a link|ln -s ../victim quillbox.log|quillbox.log|-L|[ \"\$(cat ../victim)\" = untouched ]"
  "log is a folder|mkdir quillbox.log|quillbox.log|-d|grep -q 'starting as' quillbox.log"
  "log full, its rotation a folder|truncate -s 4M quillbox.log; mkdir quillbox.log.1|quillbox.log.1|-d|[ \$(stat -c %s quillbox.log) -lt 1000000 ] && [ \$(stat -c %s quillbox.log.1) -ge 4194304 ]"
  "store is a link to another database|ln -s ../other.db prefs.sqlite3|prefs.sqlite3|-L|[ \"\$(md5sum <../other.db)\" = \"\$othersum\" ]"
  "store is a link to /dev/zero|ln -s /dev/zero prefs.sqlite3|prefs.sqlite3|-L|[ ! -e /dev/zero-journal ] && [ ! -e /dev/zero-wal ]"
  "store is a FIFO|mkfifo prefs.sqlite3|prefs.sqlite3|-p|true"
  "store is a folder|mkdir prefs.sqlite3|prefs.sqlite3|-d|true"
  "store's -wal is a FIFO|cp ../fresh/prefs.sqlite3 .; mkfifo prefs.sqlite3-wal|prefs.sqlite3-wal|-p|[ \"\$(stored NumLaunches)\" = 2 ]"
  "store's -shm is a folder|cp ../fresh/prefs.sqlite3 .; mkdir prefs.sqlite3-shm|prefs.sqlite3-shm|-d|[ \"\$(stored NumLaunches)\" = 2 ]"
)
stored() { sqlite3 prefs.sqlite3 "SELECT value FROM prefs WHERE key = 'Statistics-glim-$1'"; }
sqlite3 "$work/other.db" "CREATE TABLE mine (x); INSERT INTO mine VALUES (1);"
othersum=$(md5sum <"$work/other.db")
for c in "${others[@]}"; do
  IFS='|' read -r name make bad kind check <<<"$c"
  data=$work/case
  rm -rf "$data"
  mkdir "$data"
  echo untouched >"$work/victim"
  (cd "$data" && eval "$make")
  start=$(date +%s%N)
  status=0
  timeout -k 5 120 "$build/quillbox" --headless --play glim --size 320x240 --frames 30 --data-dir "$data" \
    >"$work/out.log" 2>&1 || status=$?
  ms=$((($(date +%s%N) - start) / 1000000))

  problems=()
  [ $status -eq 0 ] || problems+=("exit status $status after ${ms} ms")
  grep -q "'[^']*/$bad' .*; kept as '[^']*/$bad.damaged-" "$work/out.log" || problems+=("no line says it was kept aside")
  kept=$(ls -d "$data/$bad".damaged-* 2>/dev/null | head -1 || true)
  { [ -n "$kept" ] && test "$kind" "$kept"; } || problems+=("the hostile file was not kept aside as it was")
  { [ -f "$data/prefs.sqlite3" ] && [ ! -L "$data/prefs.sqlite3" ] && [ -f "$data/quillbox.log" ] && [ ! -L "$data/quillbox.log" ]; } \
    || problems+=("no fresh regular store and log")
  (cd "$data" && [ "$(stored NumLaunches)" -ge 1 ] && eval "$check") 2>/dev/null || problems+=("check failed: $check")

  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok      $name (${ms} ms)"
  else
    echo "FAILED  $name: ${problems[*]}"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ]
