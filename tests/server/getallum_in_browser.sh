#!/usr/bin/env bash
# getallum_in_browser.sh BUILD_DIR [OUT_DIR] -- stores a few scores in a fresh quillbox-server, one with
# "<script>" and other markup in its extra text and comment, and opens the getallum page in headless Chromium:
# the page as the browser built it must hold that markup as text and no element made from it. The page's
# picture is left in OUT_DIR/getallum.png for looking. CTest runs it; it skips (77) without chromium.
set -euo pipefail
build=$(cd "${1:?usage: getallum_in_browser.sh BUILD_DIR [OUT_DIR]}" && pwd)
command -v chromium >/dev/null || { echo "skipped: chromium is not installed (scripts/setup installs it)"; exit 77; }
out=$(realpath -m "${2:-$build/getallum-in-browser}")
mkdir -p "$out"
work=$(mktemp -d)
source "$(dirname "$0")/../support/reference_server.sh"
trap 'stop_reference_server; rm -rf "$work"' EXIT

start_reference_server "$build" "$work/server" --store "$work/s.sqlite3" \
  --games "$(dirname "$0")/../../server/content/games.txt"
base=$server_base

post() { curl -sf -o /dev/null --data-urlencode "gameid=$1" --data-urlencode "appevent=$2" \
  --data-urlencode "platform=$3" --data-urlencode "userid=u$RANDOM" "${base}logscore"; }
post com.vexo.vexo1-glim "Score:12840 | Wave:7" "LinuxPlayer(1280x720x96)"
post com.vexo.vexo1-glim "Score:9100 | Wave:5 | Extra:<script>alert('owned')</script> | Comment:<b>bold?</b> & <i>\"quoted\"</i>" "Android(1080x1920x420)"
post com.vexo.vexo1-glim "Score:810 | Wave:1" "LinuxPlayer(320x240x96)"
post com.vexo.vexo1-lurn "Score:4400 | Time:93.5 | Wave:3" "IPhonePlayer(1170x2532x460)"
post com.vexo.vexo1-brov "Score:2300 | Comment:RetroactivelyReported" "LinuxPlayer(1280x720x96)"

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # Chromium refuses to run as root with its sandbox
browse() { chromium --headless=new "${sandbox[@]}" --disable-gpu --hide-scrollbars --window-size=1100,760 "$@" \
  "${base}getallum" 2>/dev/null; }
browse --dump-dom >"$work/dom.html"
fail() {
  echo "getallum_in_browser: FAIL: $*" >&2
  exit 1
}
grep -qF "every game's best scores" "$work/dom.html" || fail "the browser shows no score page"
grep -qF "&lt;script&gt;alert('owned')&lt;/script&gt;" "$work/dom.html" || fail "the stored script is not text"
grep -qF "&lt;b&gt;bold?&lt;/b&gt; &amp; &lt;i&gt;\"quoted\"&lt;/i&gt;" "$work/dom.html" || fail "the stored comment is not text"
! grep -qi "<script\|<b>\|<i>" "$work/dom.html" || fail "stored markup became elements"
browse --screenshot="$out/getallum.png" >/dev/null
echo "getallum_in_browser: stored markup shows as text; the page is in $out/getallum.png"
