#!/usr/bin/env bash
# Contact sheets of every touch control scheme: one on a 1080 x 1920 phone and one on a 2048 x 1536 landscape
# tablet, each layout shot in a round of the input lab, plus every single shot. Look at all of them: no control
# overlaps another (or, on the phone, the picture), the labels read, and each pad, slider and button shows
# its own picture. The same run checks the overlaps itself.
# Usage: tests/touch/contact_sheets.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-touch-sheets}
mkdir -p "$out"
QB_TOUCH_SHEETS=$(cd "$out" && pwd) "$build/test_touch" --gtest_filter='Screens/ContactSheet.*' >"$out/run.log" 2>&1 ||
  { tail -n 40 "$out/run.log"; exit 1; }
echo "$out/touch_1080x1920.png"
echo "$out/touch_2048x1536.png"
