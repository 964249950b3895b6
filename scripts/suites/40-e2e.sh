#!/usr/bin/env bash
# End-to-end journeys: the UI in Chromium and the real Host under Xvfb, against the sandbox.
#   40-e2e.sh COUNTS_FILE
source "$(dirname "$0")/../lib/common.sh"
counts="$1"
flavor="${ZENTIA_FLAVOR:-test}"
ensure_npm "$ROOT/e2e"

export ZENTIA_SANDBOX_PORT="${ZENTIA_SANDBOX_PORT:-$(free_port)}"
export ZENTIA_UI_PORT="${ZENTIA_UI_PORT:-$(free_port)}"
export ZENTIA_ASSETS_DIR="$BUILD/$flavor/assets"
export ZENTIA_HOST_BIN="$BUILD/$flavor/host/zentia"
export ZENTIA_SANDBOX_BIN="$BUILD/sandbox/zentia-sandbox"
export ZENTIA_ARTIFACTS="$BUILD/$flavor/artifacts"
export ZENTIA_E2E_OUT="$BUILD/$flavor/e2e-results"
export ZENTIA_E2E_JSON="$BUILD/$flavor/e2e-report.json"
export QTWEBENGINE_DISABLE_SANDBOX=1
rm -f "$ZENTIA_E2E_JSON"
mkdir -p "$ZENTIA_ARTIFACTS"

cd "$ROOT/e2e"
set +e
xvfb-run -a -s "-screen 0 1920x1080x24" npx playwright test "${@:2}"
rc=$?
set -e
if [ -f "$ZENTIA_E2E_JSON" ]; then
  node -e '
    const s = require(process.argv[1]).stats;
    console.log(`${s.expected + s.flaky} ${s.unexpected}`);
  ' "$ZENTIA_E2E_JSON" >"$counts"
fi
exit $rc
