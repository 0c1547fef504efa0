# stack.sh -- sourced by scripts/serve --public and the tests: the public stack in a folder of its own, unprivileged.
# start_public_stack BUILD FOLDER LISTEN PORT STORE INSTANCES [SERVER ARGS...] starts INSTANCES quillbox-server
# processes on free ports of 127.0.0.1 against STORE (a postgresql:// address) and nginx on LISTEN:PORT in front of
# them, serving server/content; it sets front_pid, instance_pids and front_base (http://LISTEN:PORT/), or prints the
# errors and returns 1. front_limits, when set, replaces the front's per-address limits "RATE BURST CONNECTIONS";
# front_play, when set, names the browser build's folder (scripts/build-web) the front serves under /play/.
# stop_public_stack ends them. start_postgresql FOLDER starts (making it the first time) a
# PostgreSQL cluster in FOLDER/postgresql listening on a Unix socket there only, and sets postgresql_store;
# stop_postgresql ends it.
stack_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$stack_here/../../tests/support/reference_server.sh"

start_public_stack() {
  local build=$1 folder=$2 listen=$3 front_port=$4 store=$5 instances=$6
  shift 6
  mkdir -p "$folder/nginx-temp"
  local upstreams="" i
  instance_pids=()
  for i in $(seq "$instances"); do
    port=0
    start_reference_server "$build" "$folder/instance$i" --store "$store" --content "$stack_here/../content" \
      --flood-rate 0 --per-address 0 "$@" || return 1
    instance_pids+=("$server_pid")
    server_pid=""
    upstreams+="    server 127.0.0.1:$port max_fails=1 fail_timeout=2s;"$'\n'
  done
  local content
  content=$(cd "$stack_here/../content" && pwd)
  local limits=(${front_limits:-20 40 16})
  local play=${front_play:-$folder/no-browser-build}
  play=$(cd "$(dirname "$play")" && pwd)/$(basename "$play")
  # The browser build's policy, as the embedded server sends it.
  local play_policy="default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline';"
  play_policy+=" connect-src 'self'; img-src 'self' data: blob:; frame-ancestors 'none'"
  awk -v folder="$folder" -v listen="$listen" -v port="$front_port" -v content="$content" -v upstreams="$upstreams" \
    -v rate="${limits[0]}" -v burst="${limits[1]}" -v connections="${limits[2]}" -v workers="$(nproc)" \
    -v play="$play" -v play_policy="$play_policy" '
    { gsub("@FOLDER@", folder); gsub("@LISTEN@", listen); gsub("@PORT@", port); gsub("@CONTENT@", content) }
    { gsub("@PLAY_POLICY@", play_policy); gsub("@PLAY@", play) }
    { gsub("@RATE@", rate); gsub("@BURST@", burst); gsub("@CONNECTIONS@", connections); gsub("@WORKERS@", workers) }
    /@UPSTREAMS@/ { printf "%s", upstreams; next }
    { print }' "$stack_here/nginx.conf.in" >"$folder/nginx.conf"
  nginx -p "$folder" -c "$folder/nginx.conf" -e "$folder/nginx-error.log" &
  front_pid=$!
  front_base="http://$listen:$front_port/"
  for _ in $(seq 100); do
    curl -sf -o /dev/null "${front_base}motd/motd.txt" && return 0
    kill -0 "$front_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$folder/nginx-error.log" >&2
  return 1
}

stop_public_stack() {
  local pid
  for pid in ${front_pid:-} "${instance_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  front_pid=""
  instance_pids=()
}

instance_pids=()
postgresql_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
postgresql_as_owner=()

start_postgresql() {
  local folder=$1/postgresql
  [ -n "$postgresql_bin" ] || { echo "stack.sh: no PostgreSQL under /usr/lib/postgresql" >&2; return 1; }
  mkdir -p "$folder"
  if [ "$(id -u)" -eq 0 ]; then  # PostgreSQL refuses to run as root
    chown postgres "$folder"
    postgresql_as_owner=(runuser -u postgres --)
  fi
  if [ ! -d "$folder/data" ]; then
    "${postgresql_as_owner[@]}" "$postgresql_bin/initdb" -D "$folder/data" -A trust -U quillbox -E UTF8 \
      >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; return 1; }
    touch "$folder/new"
  fi
  "${postgresql_as_owner[@]}" "$postgresql_bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
    -o "-c listen_addresses='' -c unix_socket_directories='$folder'" start >/dev/null ||
    { cat "$folder/server.log" >&2; return 1; }
  if [ -e "$folder/new" ]; then
    "${postgresql_as_owner[@]}" "$postgresql_bin/createdb" -h "$folder" -U quillbox quillbox && rm "$folder/new"
  fi
  postgresql_folder=$folder
  postgresql_store="postgresql:///quillbox?host=$folder&user=quillbox"
}

stop_postgresql() {
  [ -n "${postgresql_folder:-}" ] || return 0
  "${postgresql_as_owner[@]}" "$postgresql_bin/pg_ctl" -D "$postgresql_folder/data" -m fast stop >/dev/null 2>&1 || true
  postgresql_folder=""
}
