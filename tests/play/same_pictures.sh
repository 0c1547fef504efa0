#!/usr/bin/env bash
# Compares two builds of the app picture by picture: every game at frame 300 on a PC, a touch phone and a TV,
# headless. A change that should not alter what a player sees (a restructuring, say) must print no DIFFER line.
# Usage: tests/play/same_pictures.sh BUILD_A BUILD_B [OUT_DIR]
set -euo pipefail
a=$1
b=$2
out=${3:-$(mktemp -d)}
skus=(glim brov zess qrv moxtide lurn pondrel qdx test)
shapes=("pc 1280x720 --device pc" "touch 1080x1920 --device touch --platform android" "tv 1920x1080 --device tv")
mkdir -p "$out"
differ=0
for sku in "${skus[@]}"; do
  for shape in "${shapes[@]}"; do
    read -r name size flags <<<"$shape"
    for side in a b; do
      build=${!side}
      data=$(mktemp -d)
      # shellcheck disable=SC2086
      "$build/quillbox" --headless --play "$sku" --frames 300 --size "$size" $flags --data-dir "$data" \
        --screenshot "$out/${sku}_${name}_$side.png" >/dev/null 2>&1
      rm -rf "$data"
    done
    if cmp -s "$out/${sku}_${name}_a.png" "$out/${sku}_${name}_b.png"; then
      echo "same    ${sku} ${name}"
    else
      echo "DIFFER  ${sku} ${name}"
      differ=1
    fi
  done
done
exit $differ
