#!/usr/bin/env bash
# Whole-process frame rate: a headless quillbox run beside the streaming floor (bench_floor_process), same
# frame count, same machine state; prints frames per second of each and their ratio.
# Usage: bench/frame_rate.sh [BUILD_DIR] [FRAMES] [quillbox flags...]   (default: the native-interop scene)
set -euo pipefail
build=${1:-build}
frames=${2:-3000}
shift $(( $# > 2 ? 2 : $# ))
flags=("$@")
[ ${#flags[@]} -eq 0 ] && flags=(--scene ztestonly_native_interop)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Prints the CPU seconds (user + system) of one command.
cpu_seconds() {
  local out
  out=$( { /usr/bin/env TIMEFORMAT='%U %S' bash -c 'time "$@" >/dev/null 2>&1' _ "$@"; } 2>&1 | tail -n 1)
  awk '{ printf "%.3f", $1 + $2 }' <<<"$out"
}

floor=$(cpu_seconds "$build/bench_floor_process" --frames "$frames")
app=$(cpu_seconds "$build/quillbox" --headless --frames "$frames" --data-dir "$data" "${flags[@]}")
awk -v f="$frames" -v floor="$floor" -v app="$app" -v what="${flags[*]}" 'BEGIN {
  printf "floor (stream 512x512 + present): %6.0f frames/s  (%.3f CPU s for %d frames)\n", f / floor, floor, f
  printf "quillbox %s: %6.0f frames/s  (%.3f CPU s)\n", what, f / app, app
  printf "ratio quillbox / floor (CPU per frame): %.2f\n", app / floor
}'
