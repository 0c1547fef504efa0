#!/usr/bin/env bash
# with_postgresql.sh COMMAND [ARGS...] -- runs COMMAND with QB_TEST_STORE set to the address of a private
# PostgreSQL cluster made for it in a temporary folder, then stops the cluster and removes the folder. The
# cluster listens on a Unix socket in that folder only (no TCP port); as root, the server runs as the
# postgres user, since PostgreSQL refuses to run as root. Used by CTest and by bench/server_load.sh.
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then
  echo "with_postgresql.sh: no PostgreSQL under /usr/lib/postgresql (scripts/setup installs it)" >&2
  exit 1
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/qb-pg-XXXXXX")
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$dir"
  as_owner=(runuser -u postgres --)
fi

stop() {
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT

"${as_owner[@]}" "$bin/initdb" -D "$dir/data" -A trust -U quillbox -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
"${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
  -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c max_connections=200" start >/dev/null ||
  { cat "$dir/server.log" >&2; exit 1; }
"${as_owner[@]}" "$bin/createdb" -h "$dir" -U quillbox quillbox

QB_TEST_STORE="postgresql:///quillbox?host=$dir&user=quillbox" "$@"
