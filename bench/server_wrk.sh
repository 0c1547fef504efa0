#!/usr/bin/env bash
# HTTP load with wrk (64 connections, 4 threads, 5 s a run) in one run: the floor of a trivial cpp-httplib server
# (bench_http_floor), quillbox-server alone on SQLite, and the public stack (nginx in front of two instances on a
# private PostgreSQL), each on logscore, getbestx, getallum and a content file: requests/s and p99. Then getbestx
# and getallum on the server alone with 1 k, 10 k, 100 k and 1 M stored scores. Flood limits are lifted, as every
# client shares one address. Not part of CTest. Usage: bench/server_wrk.sh [BUILD_DIR]   (default build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/../scripts/setup" bench
build=$(cd "${1:-build}" && pwd)
cmake --build "$build" -j"$(nproc)" --target quillbox-server bench_http_floor -- --no-print-directory >/dev/null
work=$(mktemp -d)
source "$here/../server/public/stack.sh"
floor_pid=""
trap 'stop_reference_server; stop_public_stack; [ -n "$floor_pid" ] && kill "$floor_pid"; rm -rf "$work"' EXIT

cat >"$work/post.lua" <<'LUA'
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "gameid=com.vexo.vexo1-glim&platform=wrk&builddate=bench&userid=wrk&appevent=Score%3A1234%20%7C%20Wave%3A3"
LUA

# One wrk run: "label  requests/s  p99".
measure() {
  local label=$1 url=$2 script=${3:-}
  local out
  out=$(wrk -t4 -c64 -d5s --latency ${script:+-s "$script"} "$url" 2>&1)
  local rate p99 errors
  rate=$(awk '/Requests\/sec/ { print $2 }' <<<"$out")
  p99=$(awk '$1 == "99%" { print $2 }' <<<"$out")
  errors=$(awk '/Non-2xx/ { print $5 }' <<<"$out")
  printf '%-34s %10s req/s   p99 %8s%s\n' "$label" "$rate" "$p99" "${errors:+   non-2xx: $errors}"
}

free_port() { perl -MIO::Socket::INET -e 'print IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1:0")->sockport'; }

routes() {
  local name=$1 base=$2
  measure "$name logscore (POST)" "${base}logscore" "$work/post.lua"
  measure "$name getbestx" "${base}getbestx?gameid=com.vexo.vexo1-glim"
  measure "$name getallum" "${base}getallum"
  measure "$name content file" "${base}motd/motd.txt"
}

echo "== 64 connections, 5 s each"
floor_port=$(free_port)
"$build/bench_http_floor" "$floor_port" &
floor_pid=$!
sleep 0.3
measure "floor GET" "http://127.0.0.1:$floor_port/floor"
measure "floor POST" "http://127.0.0.1:$floor_port/floor" "$work/post.lua"

start_reference_server "$build" "$work/embedded" --store "$work/embedded.sqlite3" --content "$here/../server/content" \
  --flood-rate 0 --per-address 0
routes embedded "$server_base"
stop_reference_server

export build work here
front_port=$(free_port)
front_limits="1000000 1000000 60000" "$here/../tests/server/with_postgresql.sh" bash -c "
  source '$here/../server/public/stack.sh'
  $(declare -f measure routes)
  trap stop_public_stack EXIT
  start_public_stack '$build' '$work/public' 127.0.0.1 $front_port \"\$QB_TEST_STORE\" 2 >/dev/null
  routes public \"\$front_base\""

echo "== the server alone with more stored scores (8 games)"
for count in 1000 10000 100000 1000000; do
  store="$work/scores-$count.sqlite3"
  port=0
  start_reference_server "$build" "$work/scaled" --store "$store" --content "$here/../server/content" --flood-rate 0 \
    --per-address 0
  stop_reference_server
  sqlite3 "$store" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $count)
    INSERT INTO scores (gameid, score, wire, platform, builddate, userid, entryid, received)
    SELECT 'com.vexo.vexo1-' || (CASE i % 8 WHEN 0 THEN 'brov' WHEN 1 THEN 'glim' WHEN 2 THEN 'lurn'
      WHEN 3 THEN 'moxtide' WHEN 4 THEN 'pondrel' WHEN 5 THEN 'qdx' WHEN 6 THEN 'qrv' ELSE 'zess' END),
      i % 99991 + 1, 'Score:' || (i % 99991 + 1), 'bench', 'bench', 'u' || i, NULL, '2027-01-01 00:00:00' FROM n;"
  port=0
  start_reference_server "$build" "$work/scaled" --store "$store" --content "$here/../server/content" --flood-rate 0 \
    --per-address 0
  measure "$count scores: getbestx" "${server_base}getbestx?gameid=com.vexo.vexo1-glim"
  measure "$count scores: getallum" "${server_base}getallum"
  stop_reference_server
done
