#!/usr/bin/env bash
# Load on the reference server, on each store: quillbox-server on 127.0.0.1 (any free port, flood limit off,
# since every client shares one address), first on a fresh SQLite file, then on a private PostgreSQL cluster
# (tests/server/with_postgresql.sh), each under bench_server_load's bounded run.
# Usage: bench/server_load.sh [BUILD_DIR] [CLIENTS] [REQUESTS_PER_CLIENT]   (defaults build, 32, 500)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
clients=${2:-32}
requests=${3:-500}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the server on store $1 and the load against it.
load() {
  "$build/quillbox-server" --port 0 --flood-rate 0 --store "$1" >"$work/server.out" 2>"$work/server.err" &
  local pid=$!
  for _ in $(seq 200); do grep -q "^quillbox-server: http://" "$work/server.out" && break; sleep 0.05; done
  local port
  port=$(sed -n 's|^quillbox-server: http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/server.out")
  "$build/bench_server_load" "$port" "$clients" "$requests" || echo "  (some requests failed)"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
export -f load
export build clients requests work

echo "SQLite (WAL, one file):"
load "$work/load.sqlite3"
echo "PostgreSQL (private cluster, Unix socket):"
"$here/../tests/server/with_postgresql.sh" bash -c 'load "$QB_TEST_STORE"'
