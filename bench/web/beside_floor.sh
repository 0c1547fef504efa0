#!/usr/bin/env bash
# Builds the browser bench's floor page into the web build and runs bench/web/beside_floor.js beside it.
#   bench/web/beside_floor.sh [BUILD_DIR] [BUILD_WEB_DIR] [ROUNDS]   (scripts/build-web makes BUILD_WEB_DIR first)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build} web=${2:-build-web} rounds=${3:-3}
[ -f "$web/quillbox.wasm" ] || { echo "beside_floor.sh: no web build in $web (scripts/build-web makes one)" >&2; exit 1; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cmake --build "$build" --target quillbox-server -- --no-print-directory >/dev/null
cmake --build "$web" --target qb_web_floor -- --no-print-directory >/dev/null
QB_WEB_DIR=$web QB_SERVER=$build/quillbox-server node bench/web/beside_floor.js "$rounds"
