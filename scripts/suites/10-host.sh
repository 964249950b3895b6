#!/usr/bin/env bash
# Host unit tests (CTest over GoogleTest).
#   10-host.sh COUNTS_FILE
source "$(dirname "$0")/../lib/common.sh"
counts="$1"
dir="$BUILD/${ZENTIA_FLAVOR:-test}/host"
[ -x "$dir/host_tests" ] || die "no Host test build in $dir"
# The credential store tests talk to a Secret Service of their own on a private session bus.
secrets="$(mktemp -d "${TMPDIR:-/tmp}/zentia-host-secrets.XXXXXX")"
trap '"$ROOT/scripts/lib/private-secret-service.sh" stop "$secrets"; rm -rf "$secrets"' EXIT
secret_env="$("$ROOT/scripts/lib/private-secret-service.sh" start "$secrets")" || die "could not start the test Secret Service"
set +e
out=$(cd "$dir" && env $secret_env ZENTIA_PRIVATE_SECRET_SERVICE=1 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 2>&1)
rc=$?
set -e
echo "$out" | grep -E 'tests passed|Failed|\*\*\*|FAILED' >&2 || true
line=$(echo "$out" | grep -E '[0-9]+ tests failed out of [0-9]+' | tail -1)
[ -n "$line" ] || { echo "$out" >&2; exit 1; }
failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
total=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')
echo "$((total - failed)) $failed" >"$counts"
exit $rc
