#!/usr/bin/env bash
# The verification workers' cost (bench_verify_load) on a private PostgreSQL cluster (tests/server/with_postgresql.sh):
# replays per game in the sandbox, 1 to 8 workers draining a queue, and 100 k waiting runs under logscore and
# getallum. Usage: bench/verify_load.sh [BUILD_DIR] [RUNS_PER_WORKER]   (defaults build, 100)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
"$here/../tests/server/with_postgresql.sh" bash -c "'$build/bench_verify_load' \"\$QB_TEST_STORE\" ${2:-100}"
