# reference_server.sh -- sourced by the scripts that run quillbox-server as a process of its own on 127.0.0.1.
# start_reference_server BUILD OUT ARGS... starts BUILD/quillbox-server with ARGS on port $port (any free one while
# port is unset or 0; the port found is kept there, so a restart gets the same one), writing its output to OUT.out
# and OUT.err. Once its address line came (within 60 s, a bound for a stuck start) it sets server_pid, port and
# server_base (its http://127.0.0.1:PORT/); else, or when the server ended first, it prints the server's errors, ends
# it and returns 1. stop_reference_server ends it. start_verifiers (below) starts verification workers beside it.
start_reference_server() {
  local build=$1 out=$2
  "$build/quillbox-server" --port "${port:-0}" "${@:3}" >"$out.out" 2>"$out.err" &
  server_pid=$!
  for _ in $(seq 1200); do
    grep -q "^quillbox-server: http://" "$out.out" 2>/dev/null && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  port=$(sed -n 's|^quillbox-server: http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$out.out")
  [ -n "$port" ] || { cat "$out.err" >&2; stop_reference_server; return 1; }  # a stuck start is not left running
  server_base="http://127.0.0.1:$port/"
}
stop_reference_server() {
  [ -n "${server_pid:-}" ] || return 0
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

# start_verifiers BUILD FOLDER STORE COUNT [WORKER ARGS...] files BUILD's game library in FOLDER/libraries under
# its build id (the trusted builds) and starts COUNT quillbox-verify workers on STORE, each writing to
# FOLDER/verifyN.err; it sets verifier_pids. stop_verifiers ends them.
start_verifiers() {
  local build=$1 folder=$2 store=$3 count=$4 i
  mkdir -p "$folder/libraries"
  cp "$build/libdozadud.so" "$folder/libraries/$("$build/quillbox-verify" --build-id "$build/libdozadud.so").so"
  verifier_pids=()
  for i in $(seq "$count"); do
    "$build/quillbox-verify" --store "$store" --libraries "$folder/libraries" "${@:5}" 2>"$folder/verify$i.err" &
    verifier_pids+=($!)
  done
}
stop_verifiers() {
  local pid
  for pid in "${verifier_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  verifier_pids=()
}
verifier_pids=()
