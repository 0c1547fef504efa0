#!/usr/bin/env bash
# HTTP load with wrk (64 connections, 4 threads, 5 s a run) in one run: the floor of a trivial cpp-httplib server
# (bench_http_floor), quillbox-server alone on SQLite, and the public stack (nginx in front of two instances on a
# private PostgreSQL), each on logscore, getbestx, getallum and a content file: requests/s and p99. Then getbestx
# and getallum on the server alone with 1 k, 10 k, 100 k and 1 M stored scores. Flood limits are lifted, as every
# client shares one address. Not part of CTest. Usage: bench/server_wrk.sh [BUILD_DIR]   (default build)
# On a machine that other work loads, QB_BENCH_SERVER_CPUS and QB_BENCH_WRK_CPUS (taskset lists, e.g. 9-12 and
# 13-14) pin the servers (floor, quillbox-server, nginx, PostgreSQL) and wrk (then a thread a core) to separate
# cores, and QB_BENCH_ROUNDS=N runs the 64-connection part N times and ends with each line's minimum, median and
# maximum.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/../scripts/setup" bench
build=$(cd "${1:-build}" && pwd)
cmake --build "$build" -j"$(nproc)" --target quillbox-server bench_http_floor -- --no-print-directory >/dev/null
work=$(mktemp -d)
rounds=${QB_BENCH_ROUNDS:-1}
wrk_on=() wrk_threads=4
if [ -n "${QB_BENCH_WRK_CPUS:-}" ]; then  # a thread per core it has, so its threads do not wait on each other
  wrk_on=(taskset -c "$QB_BENCH_WRK_CPUS")
  wrk_threads=$("${wrk_on[@]}" nproc)
fi
[ -n "${QB_BENCH_SERVER_CPUS:-}" ] && taskset -cp "$QB_BENCH_SERVER_CPUS" $$ >/dev/null  # the servers started below inherit it
source "$here/../server/public/stack.sh"
floor_pid=""
trap 'stop_reference_server; stop_public_stack; [ -n "$floor_pid" ] && kill "$floor_pid"; rm -rf "$work"' EXIT

cat >"$work/post.lua" <<'LUA'
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "gameid=com.vexo.vexo1-glim&platform=wrk&builddate=bench&userid=wrk&appevent=Score%3A1234%20%7C%20Wave%3A3"
LUA

# One wrk run: "label  requests/s  p99", also kept in $work/results for the summary (p99 in ms there); a run that
# failed is left out of it.
measure() {
  local label=$1 url=$2 script=${3:-}
  local out
  out=$("${wrk_on[@]}" wrk -t"$wrk_threads" -c64 -d5s --latency ${script:+-s "$script"} "$url" 2>&1)
  local rate p99 errors
  rate=$(awk '/Requests\/sec/ { print $2 }' <<<"$out")
  p99=$(awk '$1 == "99%" { print $2 }' <<<"$out")
  errors=$(awk '/Non-2xx/ { print $5 }' <<<"$out")
  if [ -z "$rate" ]; then
    printf '%-34s failed: %s\n' "$label" "$(head -n 1 <<<"$out")"
    return
  fi
  printf '%-34s %10s req/s   p99 %8s%s\n' "$label" "$rate" "$p99" "${errors:+   non-2xx: $errors}"
  awk -v label="$label" -v rate="$rate" -v p99="$p99" 'BEGIN {
    ms = p99 + 0; if (p99 ~ /us$/) ms /= 1000; else if (p99 ~ /[0-9]s$/) ms *= 1000
    printf "%s\t%s\t%.3f\n", label, rate, ms }' >>"$work/results"
}

# Each label's minimum, median and maximum over the rounds: requests/s, then p99.
summary() {
  echo "== $rounds rounds: min / median / max"
  local label
  cut -f1 "$work/results" | awk '!seen[$0]++' | while IFS= read -r label; do
    awk -F'\t' -v label="$label" '$1 == label { print $2 "\t" $3 }' "$work/results" |
      awk -F'\t' -v label="$label" '{ rate[NR] = $1; p99[NR] = $2 }
        function mid(a, n,   i, j, t) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
          return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
        END { n = NR; r = mid(rate, n); rmin = rate[1]; rmax = rate[n]; p = mid(p99, n)
          printf "%-34s %9.0f %9.0f %9.0f req/s   p99 %7.2f %7.2f %7.2f ms\n", label, rmin, r, rmax, p99[1], p, p99[n] }'
  done
}

free_port() { perl -MIO::Socket::INET -e 'print IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1:0")->sockport'; }

routes() {
  local name=$1 base=$2
  measure "$name logscore (POST)" "${base}logscore" "$work/post.lua"
  measure "$name getbestx" "${base}getbestx?gameid=com.vexo.vexo1-glim"
  measure "$name getallum" "${base}getallum"
  measure "$name content file" "${base}motd/motd.txt"
}

# The floor, the server alone and the public stack, one after the other.
one_round() {
  echo "== 64 connections, 5 s each${QB_BENCH_ROUNDS:+ (round $1)}"
  local floor_port front_port
  floor_port=$(free_port)
  "$build/bench_http_floor" "$floor_port" &
  floor_pid=$!
  sleep 0.3
  measure "floor GET" "http://127.0.0.1:$floor_port/floor"
  measure "floor POST" "http://127.0.0.1:$floor_port/floor" "$work/post.lua"
  kill "$floor_pid"
  wait "$floor_pid" 2>/dev/null || true
  floor_pid=""

  rm -f "$work"/embedded.sqlite3*
  start_reference_server "$build" "$work/embedded" --store "$work/embedded.sqlite3" --content "$here/../server/content" \
    --flood-rate 0 --per-address 0
  routes embedded "$server_base"
  stop_reference_server

  front_port=$(free_port)
  front_limits="1000000 1000000 60000" "$here/../tests/server/with_postgresql.sh" bash -c "
    source '$here/../server/public/stack.sh'
    $(declare -f measure routes)
    $(declare -p wrk_on wrk_threads)
    trap stop_public_stack EXIT
    start_public_stack '$build' '$work/public' 127.0.0.1 $front_port \"\$QB_TEST_STORE\" 2 >/dev/null
    routes public \"\$front_base\""
}

export build work here
for round in $(seq "$rounds"); do one_round "$round"; done
[ "$rounds" -gt 1 ] && summary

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
