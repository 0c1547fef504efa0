#!/usr/bin/env bash
# Headless screenshots of one game on the three device shapes: a 1280 x 720 PC, a 1080 x 1920 touch phone
# (Android) and a 1920 x 1080 TV. Look at them: centred on PC and TV (with the dimmed backdrop on TV),
# top-aligned above the touch controls' room on the phone.
# Usage: tests/play/screenshots.sh [BUILD_DIR] [SKU] [OUT_DIR] [FRAMES]
set -euo pipefail
build=${1:-build}
sku=${2:-glim}
out=${3:-screenshots}
frames=${4:-180}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

shoot() {
  local name=$1
  shift
  "$build/quillbox" --headless --play "$sku" --frames "$frames" --data-dir "$data" \
    --screenshot "$out/${sku}_$name.png" "$@" >"$out/${sku}_$name.log" 2>&1
  echo "$out/${sku}_$name.png"
}

shoot pc_1280x720 --size 1280x720 --device pc
shoot touch_1080x1920 --size 1080x1920 --device touch --platform android
shoot tv_1920x1080 --size 1920x1080 --device tv
