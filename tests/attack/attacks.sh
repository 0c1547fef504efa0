#!/usr/bin/env bash
# attacks.sh BUILD embedded|public -- the attack table (server_attack) against quillbox-server alone on a fresh
# SQLite file (the stall: the file locked), or against the public stack: nginx in front of two instances on the
# PostgreSQL of QB_TEST_STORE (the stall: the cluster stopped), which CTest starts with with_postgresql.sh. The
# public run also checks that both instances answered through the front. Bounded: about a minute.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/../../server/public/stack.sh"
trap 'stop_reference_server; stop_public_stack; rm -rf "$work"' EXIT

if [ "$2" = embedded ]; then
  start_reference_server "$build" "$work/server" --store "$work/s.sqlite3" --content "$here/../../server/content" \
    --request-seconds 4 --store-ms 1000
  "$build/server_attack" --port "$port" --pids "$server_pid" --request-seconds 4 --store-ms 1000 \
    --lock-sqlite "$work/s.sqlite3"
  exit
fi

front_port=$(perl -MIO::Socket::INET -e 'print IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1:0")->sockport')
start_public_stack "$build" "$work" 127.0.0.1 "$front_port" "$QB_TEST_STORE" 2 --store-ms 1000
children() { cat /proc/"$1"/task/*/children | tr -s ' ' ','; }
pids="$front_pid,$(children "$front_pid")$(IFS=,; echo "${instance_pids[*]}")"
host=$(sed -n 's/.*host=\([^&]*\).*/\1/p' <<<"$QB_TEST_STORE")
postmaster=$(head -n 1 "$host/data/postmaster.pid")
cluster="$postmaster,$(children "$postmaster")"
"$build/server_attack" --port "$front_port" --pids "$pids" --request-seconds 5 --store-ms 1000 --stall-pids "$cluster"

# Both instances behind the front take requests: each logs some of these refusals.
for _ in $(seq 12); do curl -s -o /dev/null -d "gameid=" "${front_base}logevent"; done
for i in 1 2; do
  grep -q "400 POST /logevent" "$work/instance$i.err" || { echo "attacks.sh: instance $i took no request" >&2; exit 1; }
done
echo "ok   both instances answered through the front"
