#!/usr/bin/env bash
# getallum_screenshot.sh BUILD_DIR OUT.png -- stores a few scores in a fresh quillbox-server, one with
# "<script>" markup in its extra text and comment, and shoots the getallum page in headless Chromium, to look
# at how the page reads and that stored markup shows as text. Needs chromium (not installed by scripts/setup:
# CI checks the page's escaping without a browser, in tests/server).
set -euo pipefail
build=$(cd "${1:?usage: getallum_screenshot.sh BUILD_DIR OUT.png}" && pwd)
out=$(realpath -m "${2:?usage: getallum_screenshot.sh BUILD_DIR OUT.png}")
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid"; rm -rf "$work"' EXIT

"$build/quillbox-server" --port 0 --store "$work/s.sqlite3" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 200); do grep -q "^quillbox-server: http://" "$work/out" && break; sleep 0.05; done
base=$(sed -n 's|^quillbox-server: \(http://[^ ]*\) .*|\1|p' "$work/out")

post() { curl -sf -o /dev/null --data-urlencode "gameid=$1" --data-urlencode "appevent=$2" \
  --data-urlencode "platform=$3" --data-urlencode "userid=u$RANDOM" "${base}logscore"; }
post com.vexo.vexo1-glim "Score:12840 | Wave:7" "LinuxPlayer(1280x720x96)"
post com.vexo.vexo1-glim "Score:9100 | Wave:5 | Extra:<script>alert('owned')</script> | Comment:<b>bold?</b> & <i>\"quoted\"</i>" "Android(1080x1920x420)"
post com.vexo.vexo1-glim "Score:810 | Wave:1" "LinuxPlayer(320x240x96)"
post com.vexo.vexo1-lurn "Score:4400 | Time:93.5 | Wave:3" "IPhonePlayer(1170x2532x460)"
post com.vexo.vexo1-brov "Score:2300 | Comment:RetroactivelyReported" "LinuxPlayer(1280x720x96)"

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # Chromium refuses to run as root with its sandbox
chromium --headless=new "${sandbox[@]}" --disable-gpu --hide-scrollbars --window-size=1100,760 \
  --screenshot="$out" "${base}getallum" >/dev/null 2>&1
echo "getallum_screenshot: wrote $out"
