# recorded_rounds.sh -- sourced by bench/frame_rate.sh and tests/allocations/window_allocations.sh: the
# recorded-input files of the window cases, so the bench and the check play the same rounds. write_rounds DIR LAST
# writes DIR/NAME.txt for glim, qdx, paused, start, phone and tablet, each with input up to frame LAST.
replay_head() {  # size, then device, platform and game when given
  echo "quillbox-input 1"
  echo "size $1"
  [ -z "${2:-}" ] || printf 'device %s\nplatform %s\n' "$2" "$3"
  [ -z "${4:-}" ] || echo "play $4"
}
keyboard_round() {  # Return starts, fire stays held, Left and Right take turns; until frame $1
  echo "frame 30 key down 13"
  echo "frame 31 key up 13"
  echo "frame 40 key down 306"
  for f in $(seq 60 60 "$1"); do
    local key=$((f / 60 % 2 == 0 ? 276 : 275))
    echo "frame $f key down $key"
    echo "frame $((f + 30)) key up $key"
  done
}
touch_round() {  # until frame $1: OK at x0 y0, then a finger holds fire at x1 y1 while another sweeps between left and right
  local last=$1
  shift
  echo "frame 20 finger down 1 $1 $2"
  echo "frame 22 finger up 1 $1 $2"
  echo "frame 40 finger down 2 $3 $4"
  echo "frame 40 finger down 1 $5 $6"
  for f in $(seq 70 60 "$last"); do
    if [ $((f / 60 % 2)) -eq 1 ]; then echo "frame $f finger move 1 $7 $6"; else echo "frame $f finger move 1 $5 $6"; fi
  done
}
write_rounds() {
  local dir=$1 last=$2
  { replay_head 960x720 pc linux glim; keyboard_round "$last"; } >"$dir/glim.txt"
  { replay_head 960x720 pc linux qdx; keyboard_round "$last"; } >"$dir/qdx.txt"
  { replay_head 960x720 pc linux glim; echo "frame 60 key down 27"; echo "frame 61 key up 27"; } >"$dir/paused.txt"
  replay_head 960x720 >"$dir/start.txt"
  { replay_head 540x960 touch android glim; touch_round "$last" 478 898 472 892 67 892 229; } >"$dir/phone.txt"
  { replay_head 1024x768 touch android glim; touch_round "$last" 935 680 928 672 95 672 325; } >"$dir/tablet.txt"
}
