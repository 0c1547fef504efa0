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
source "$here/../tests/support/reference_server.sh"
trap 'stop_reference_server; rm -rf "$work"' EXIT

# Runs the server on store $1 (on any free port) and the load against it.
load() {
  port=0
  start_reference_server "$build" "$work/server" --flood-rate 0 --per-address 0 --store "$1" \
    --games "$here/../server/content/games.txt"
  "$build/bench_server_load" "$port" "$clients" "$requests" || echo "  (some requests failed)"
  stop_reference_server
}
export -f load start_reference_server stop_reference_server
export build clients requests work here

echo "SQLite (WAL, one file):"
load "$work/load.sqlite3"
echo "PostgreSQL (private cluster, Unix socket):"
"$here/../tests/server/with_postgresql.sh" bash -c 'trap stop_reference_server EXIT; load "$QB_TEST_STORE"'
