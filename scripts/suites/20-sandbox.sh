#!/usr/bin/env bash
# The sandbox service's own tests (GoogleTest, in-process servers on 127.0.0.1).
#   20-sandbox.sh COUNTS_FILE
# Writes "PASSED FAILED" into COUNTS_FILE; exits non-zero when anything failed.
source "$(dirname "$0")/../lib/common.sh"
counts="$1"
: >"$counts"
"$ROOT/scripts/build-sandbox" || { echo "0 1" >"$counts"; exit 1; }

report="$BUILD/sandbox/test-report.xml"
rm -f "$report"
set +e
"$BUILD/sandbox/sandbox-tests" --gtest_output="xml:$report" --gtest_brief=1
rc=$?
set -e
if [ ! -f "$report" ]; then
  echo "0 1" >"$counts"
  exit 1
fi
# The top-level <testsuites> element carries the totals.
read -r tests failures errors < <(sed -n 's/.*<testsuites tests="\([0-9]*\)" failures="\([0-9]*\)" disabled="[0-9]*" errors="\([0-9]*\)".*/\1 \2 \3/p' "$report" | head -1)
failed=$((failures + errors))
echo "$((tests - failed)) $failed" >"$counts"
[ $rc -eq 0 ] && [ $failed -eq 0 ]
