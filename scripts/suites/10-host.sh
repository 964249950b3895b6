#!/usr/bin/env bash
# Host unit tests (CTest over GoogleTest).
#   10-host.sh COUNTS_FILE
source "$(dirname "$0")/../lib/common.sh"
counts="$1"
dir="$BUILD/${ZENTIA_FLAVOR:-test}/host"
[ -x "$dir/host_tests" ] || die "no Host test build in $dir"
set +e
out=$(cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 2>&1)
rc=$?
set -e
echo "$out" | grep -E 'tests passed|Failed|\*\*\*|FAILED' >&2 || true
line=$(echo "$out" | grep -E '[0-9]+ tests failed out of [0-9]+' | tail -1)
[ -n "$line" ] || { echo "$out" >&2; exit 1; }
failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
total=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')
echo "$((total - failed)) $failed" >"$counts"
exit $rc
