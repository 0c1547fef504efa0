# reference_server.sh -- sourced by the scripts that run quillbox-server as a process of its own on 127.0.0.1.
# start_reference_server BUILD OUT ARGS... starts BUILD/quillbox-server with ARGS on port $port (any free one while
# port is unset or 0; the port found is kept there, so a restart gets the same one), writing its output to OUT.out
# and OUT.err. Once its address line came (within 10 s) it sets server_pid, port and server_base (its
# http://127.0.0.1:PORT/); else it prints the server's errors and returns 1. stop_reference_server ends it.
start_reference_server() {
  local build=$1 out=$2
  "$build/quillbox-server" --port "${port:-0}" "${@:3}" >"$out.out" 2>"$out.err" &
  server_pid=$!
  for _ in $(seq 200); do
    grep -q "^quillbox-server: http://" "$out.out" 2>/dev/null && break
    sleep 0.05
  done
  port=$(sed -n 's|^quillbox-server: http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$out.out")
  [ -n "$port" ] || { cat "$out.err" >&2; return 1; }
  server_base="http://127.0.0.1:$port/"
}
stop_reference_server() {
  [ -n "${server_pid:-}" ] || return 0
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}
