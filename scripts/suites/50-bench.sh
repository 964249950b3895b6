#!/usr/bin/env bash
# Smoke runs of the benchmarks with small sizes: each must run to its end and print its
# figures. Their numbers are shown, never compared with a limit.
#   50-bench.sh COUNTS_FILE
source "$(dirname "$0")/../lib/common.sh"
counts="$1"
export ZENTIA_FLAVOR="${ZENTIA_FLAVOR:-test}"
passed=0 failed=0
run() {
  local name="$1"; shift
  log "bench smoke: $name $*"
  if "$ROOT/bench/$name" "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); log "bench $name failed"; fi
}
set +e
run startup 1
run sandbox-load 4 200 4
run sandbox-manifest 2000 50
run sandbox-analytics 2000 2
run sandbox-participants 3000 1
run offline-checkin 2000 50
set -e
echo "$passed $failed" >"$counts"
[ "$failed" -eq 0 ]
