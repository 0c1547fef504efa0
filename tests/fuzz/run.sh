#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (-DQB_FUZZ=ON) and runs each for SECONDS (default 60),
# starting from its seeds in tests/fuzz/corpus/TARGET. What a run learns stays in build-fuzz/fuzz-corpus/TARGET
# for the next run; an input that crashes, leaks or trips a sanitizer lands in build-fuzz/fuzz-findings/.
# Prints each target's executions and findings and exits non-zero when there is a finding. Not run by CTest.
# Needs clang and its runtime: apt-get install clang libclang-rt-14-dev.
# Usage: tests/fuzz/run.sh [SECONDS] [TARGET...]   (targets: catalogue frame_results data_block text_frame recording)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(catalogue frame_results data_block text_frame recording)
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DQB_FUZZ=ON -DQB_BUILD_TESTS=OFF -DQB_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${QB_JOBS:-6}" --target "${targets[@]/#/fuzz_}" -- --no-print-directory >/dev/null
mkdir -p "$build/fuzz-findings"

status=0
for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  mkdir -p "$corpus"
  log=$build/fuzz-$target.log
  "$build/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$target-" \
    "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1 || true
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  findings=$(find "$build/fuzz-findings" -name "$target-*" | wc -l)
  echo "$target: ${execs:-0} executions in ${seconds} s, $findings findings (log: $log)"
  [ "$findings" -eq 0 ] && [ -n "$execs" ] || status=1
done
exit $status
