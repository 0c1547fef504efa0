#!/usr/bin/env bash
# A window run of Glim under Xvfb, played by xdotool and recorded, then replayed headless: the two last
# pictures and the two saved data blocks must be the same. Look at both pictures as well.
# Usage: tests/play/window_replay.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-window-replay}
rm -rf "$out"
mkdir -p "$out"
# Under the sanitizer build a window run reports what the system's X11, GL and D-Bus libraries keep until
# exit; the shell's own leaks are the headless tests' to find. Memory errors still end the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

Xvfb -displayfd 1 -screen 0 1600x1000x24 >"$out/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$out/display")"

"$build/quillbox" --play glim --record "$out/run.txt" --data-dir "$out/window" --screenshot "$out/window.png" \
  >"$out/window.log" 2>&1 &
app=$!
win=""
# The window shows once the app has started, which under the sanitizer build on a busy machine takes seconds;
# a window that goes again before it takes the focus is looked for anew.
for _ in $(seq 300); do
  win=$(xdotool search --onlyvisible --name QuillBox 2>/dev/null | head -1 || true)
  [ -n "$win" ] && xdotool windowfocus --sync "$win" 2>/dev/null && break
  win=""
  sleep 0.1
done
[ -n "$win" ] || { echo "no QuillBox window took the focus in 30 s"; exit 1; }
sleep 1
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.1; }
hold Right 0.6; hold Control_L 0.1; hold Left 1.2; hold space 0.1; hold Right 0.3; hold Control_L 0.1
xdotool mousemove --window "$win" 700 400 click 1
hold Escape 0.1; sleep 0.5; hold Escape 0.1; hold Left 0.4; hold Control_L 0.1
sleep 0.5
kill -TERM $app  # SDL turns it into the quit a closed window sends
wait $app

"$build/quillbox" --headless --replay "$out/run.txt" --data-dir "$out/replay" --screenshot "$out/replay.png" \
  >"$out/replay.log" 2>&1
frames=$(awk '/ quit$/ { print $2 }' "$out/run.txt")
inputs=$(grep '^frame' "$out/run.txt" | grep -v ' dt \| quit$' | wc -l)
echo "$frames frames and $inputs input lines recorded in $out/run.txt"
cmp "$out/window.png" "$out/replay.png"
cmp "$out/window/appprefs_datablock_glim.txt" "$out/replay/appprefs_datablock_glim.txt"
echo "same picture and data block: $out/window.png $out/replay.png"
