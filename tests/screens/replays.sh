#!/usr/bin/env bash
# Headless replays of the screens around a running game (the files in tests/screens/replays): each run stops
# at the frames named below, leaves a picture of each, and is checked through its log and its preferences
# store. Look at the pictures as well.
# Usage: tests/screens/replays.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
command -v sqlite3 >/dev/null || { echo "skipped: sqlite3 is not installed (scripts/setup installs it)"; exit 77; }
build=${1:-build}
out=${2:-screen-replays}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
failed=0

# shoot NAME FRAME [FILE]: the replay FILE (tests/screens/replays/NAME.txt unless given) run headless up to
# FRAME, its picture NAME_FRAME.png and log NAME_FRAME.log; the data folder of the last run stays in OUT/NAME.
shoot() {
  local name=$1 frame=$2 file=${3:-$here/replays/$1.txt}
  rm -rf "$out/$name"
  "$build/quillbox" --headless --replay "$file" --frames "$frame" --data-dir "$out/$name" \
    --screenshot "$out/${name}_$frame.png" >"$out/${name}_$frame.log" 2>&1
  echo "$out/${name}_$frame.png"
}

expect_log() {
  local name=$1 frame=$2 text=$3
  if ! grep -qF -- "$text" "$out/${name}_$frame.log"; then
    echo "FAIL: $name up to frame $frame: no log line with '$text'" >&2
    failed=1
  fi
}

# The pause menu over every game on a PC (Escape), a phone in portrait (three fingers on the picture) and a
# TV (the controller's Start), each from a replay made here; on the TV also the title just before.
pause_replay() {
  local sku=$1 shape=$2
  {
    echo "quillbox-input 1"
    case $shape in
      pc) printf 'size 1280x720\ndevice pc\nplatform linux\n' ;;
      phone) printf 'size 1080x1920\ndevice touch\nplatform android\n' ;;
      tv) printf 'size 1920x1080\ndevice tv\nplatform linux\n' ;;
    esac
    printf 'seed 7\nplay %s\nframe 1 dt 0.016666668\n' "$sku"
    case $shape in
      pc) printf 'frame 90 key down escape\nframe 92 key up escape\n' ;;
      phone)
        for f in 1 2 3; do echo "frame 90 finger down $f $((300 + 200 * f)) 400"; done
        for f in 1 2 3; do echo "frame 92 finger up $f $((300 + 200 * f)) 400"; done
        ;;
      tv) printf 'frame 2 controller 0 connect "Pad"\nframe 90 controller 0 button start down\n'
          printf 'frame 92 controller 0 button start up\n' ;;
    esac
  } >"$out/pause_${sku}_$shape.txt"
}
for sku in brov glim lurn moxtide pondrel qdx qrv zess; do
  for shape in pc phone tv; do
    pause_replay "$sku" "$shape"
    # On a TV the title before the pause shows the controller glyph in its prompt.
    [ "$shape" = tv ] && shoot "pause_${sku}_$shape" 80 "$out/pause_${sku}_$shape.txt" >/dev/null
    shoot "pause_${sku}_$shape" 120 "$out/pause_${sku}_$shape.txt" >/dev/null
    expect_log "pause_${sku}_$shape" 120 "PAUSE: menu over $sku"
  done
done

shoot cheat_glim_pc 200
shoot cheat_glim_pc 300
expect_log cheat_glim_pc 300 "CHEAT: 'Extra life' sent to glim"

for frame in 100 140 200 240; do shoot controls_glim_phone $frame; done
expect_log controls_glim_phone 240 "CONTROLS: glim portrait scheme"
[ "$(grep -c "CONTROLS: glim portrait scheme" "$out/controls_glim_phone_240.log")" = 2 ] || {
  echo "FAIL: controls_glim_phone: Next did not step the carousel twice" >&2
  failed=1
}
scheme=$(sqlite3 "$out/controls_glim_phone/prefs.sqlite3" \
  "SELECT value FROM prefs WHERE key = 'ControlSchemeNo_portrait_glim'")
landscape=$(sqlite3 "$out/controls_glim_phone/prefs.sqlite3" \
  "SELECT count(*) FROM prefs WHERE key = 'ControlSchemeNo_landscape_glim'")
if [ -z "$scheme" ] || [ "$landscape" != 0 ]; then
  echo "FAIL: controls_glim_phone: the portrait choice is '$scheme', landscape entries $landscape" >&2
  failed=1
fi

shoot options_pc 120
expect_log options_pc 120 "SCENE: loading 'options'"
shoot options_phone 120
expect_log options_phone 120 "SCENE: loading 'options'"
for frame in 50 100 150 180; do shoot credits_pc $frame; done
expect_log credits_pc 180 "SCENE: loading 'options'"
for frame in 50 90 150; do shoot keycodemapping_pc $frame; done
expect_log keycodemapping_pc 150 "SCENE: loading 'mainmenu'"
fire1=$(sqlite3 "$out/keycodemapping_pc/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'kcFire1'")
if [ "$fire1" != 102 ]; then
  echo "FAIL: keycodemapping_pc: the store holds kcFire1 '$fire1', not 102 (F)" >&2
  failed=1
fi

exit $failed
