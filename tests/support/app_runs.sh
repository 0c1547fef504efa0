# app_runs.sh -- sourced by the scripts that run the app headless against a server of ours. A headless run is not
# paced, so on a loaded machine a run of fixed length can end before an answer arrives; such a run lasts instead
# until its log line. run_until_logged LOG TEXT COMMAND... runs COMMAND (an app run of no fixed length) until LOG
# says TEXT once more than before it (at most 60 s, a bound for a stuck run), then ends it as closing the window
# does (SIGTERM) and returns its exit status; a run that ends first returns at once.
log_count() { cat "$1" 2>/dev/null | grep -cF -- "$2" || true; }
run_until_logged() {
  local log=$1 text=$2 before pid status=0
  before=$(log_count "$log" "$text")
  "${@:3}" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    [ "$(log_count "$log" "$text")" -gt "$before" ] && break
    kill -0 "$pid" 2>/dev/null || break  # it ended by itself: its status says how
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || status=$?
  return "$status"
}
