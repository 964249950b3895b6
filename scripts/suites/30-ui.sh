#!/usr/bin/env bash
# UI checks: ESLint (one test), the type check (one test), the translation key check (one
# test) and every Vitest test.
#   30-ui.sh COUNTS_FILE    writes "PASSED FAILED" into COUNTS_FILE
source "$(dirname "$0")/../lib/common.sh"
counts="$1"
ui="$ROOT/ui"
echo "0 1" >"$counts"
command -v node >/dev/null || ensure_apt
ensure_npm "$ui"
cd "$ui"

passed=0 failed=0
set +e

log "ui: eslint"
if npx --no-install eslint --max-warnings 0 .; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

log "ui: tsc --noEmit"
if node tooling/generate-routes.mjs && npx --no-install tsc --noEmit -p tsconfig.json; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

log "ui: translation keys"
if node tooling/check-i18n-keys.mjs; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

# Schedule times follow the event's zone, not the machine's: their rules run once more with
# the machine in another zone, so a rule leaning on the local calendar fails here.
log "ui: time-zone rules under TZ=America/Los_Angeles"
if TZ=America/Los_Angeles npx --no-install vitest run events/edit/zonedTime.test.ts; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

log "ui: vitest"
report="$(mktemp)"
npx --no-install vitest run --reporter=default --reporter=json --outputFile.json="$report"
vitest_rc=$?
if [ -s "$report" ]; then
  read -r vp vf < <(node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    console.log(`${r.numPassedTests} ${r.numFailedTests + (r.success || r.numFailedTests ? 0 : 1)}`);
  ' "$report")
  passed=$((passed + ${vp:-0})) failed=$((failed + ${vf:-1}))
  [ $vitest_rc -eq 0 ] || [ "${vf:-1}" -gt 0 ] || failed=$((failed + 1))
else
  log "vitest wrote no report"
  failed=$((failed + 1))
fi
rm -f "$report"

echo "$passed $failed" >"$counts"
log "ui: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
