#!/usr/bin/env bash
# Runs the browser tests (play.test.js) against a web build: BUILD holds quillbox-server, WEB the output of
# scripts/build-web. Exits 77 (skipped) when there is no web build; screenshots go to BUILD/web-shots.
set -euo pipefail
build=$1 web=$2
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$web/index.html" ] || [ ! -f "$web/quillbox.wasm" ]; then
  echo "web_browser: no web build in $web (scripts/build-web makes one); skipped"
  exit 77
fi
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "web_browser: puppeteer-core is not installed (scripts/setup web installs it)" >&2
  exit 1
fi
export QB_WEB_DIR=$web QB_SERVER=$build/quillbox-server QB_WEB_SHOTS=$build/web-shots
cd "$here"
exec node --test --test-concurrency=1 play.test.js
