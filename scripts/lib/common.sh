#!/usr/bin/env bash
# Shared helpers for the project's scripts. Source it; it does nothing by itself.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"
export ROOT BUILD

log() { printf '\033[1m==>\033[0m %s\n' "$*" >&2; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

# Debian packages every part of the project needs to build, run and test.
APT_PACKAGES=(
  cmake g++ pkgconf ninja-build git
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev qt6-webengine-dev-tools libqt6opengl6-dev
  libbrotli-dev libsodium-dev libgtest-dev libgmock-dev qtkeychain-qt6-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libcpp-httplib-dev libssl-dev zlib1g-dev
  clang-format
  xvfb xauth chromium fonts-dejavu-core fonts-noto-core
  dbus-daemon gnome-keyring
  qrencode ffmpeg imagemagick
  libcairo2-dev libqrencode-dev poppler-utils
  libxlsxwriter-dev unzip
)

# Runs a long command with its output in LOG_FILE and, every 30 s while it runs, one line saying
# it is still at work (with the last progress line of a build), so a first build never looks
# hung. On failure the end of the log goes to the terminal. Exits with the command's status.
#   quietly LABEL LOG_FILE COMMAND...
quietly() {
  local label="$1" log_file="$2" started=$SECONDS pid rc progress
  shift 2
  mkdir -p "$(dirname "$log_file")"
  "$@" >"$log_file" 2>&1 &
  pid=$!
  while ! wait_for "$pid" 30; do
    progress=$(tail -c 4096 "$log_file" 2>/dev/null | tr '\r' '\n' | grep -E '^\[[0-9]+/[0-9]+\]' | tail -1 | cut -d' ' -f1 || true)
    log "still $label ($((SECONDS - started)) s${progress:+, step $progress})"
  done
  rc=0
  wait "$pid" || rc=$?
  if [ $rc -ne 0 ]; then
    tail -n 60 "$log_file" >&2
    log "$label failed (exit $rc); the whole output is in ${log_file#$ROOT/}"
  fi
  return $rc
}

# Waits up to SECONDS for a background PID to end; true once it has.
wait_for() {
  local pid="$1" until=$((SECONDS + $2))
  while [ $SECONDS -lt $until ]; do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
  ! kill -0 "$pid" 2>/dev/null
}

# Installs the Debian packages above that are missing; does nothing when all are present.
ensure_apt() {
  local missing=() p
  local wanted=("${APT_PACKAGES[@]}")
  # The image may bring its own Node.js (with npm inside); Debian's would conflict with it.
  command -v node >/dev/null && command -v npm >/dev/null || wanted+=(nodejs npm)
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing Debian packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  quietly "updating the package lists" "$BUILD/logs/apt-update.log" $sudo apt-get update -qq
  quietly "installing Debian packages" "$BUILD/logs/apt-install.log" \
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Runs `npm ci` in a folder when its node_modules does not match the committed lock file.
ensure_npm() {
  local dir="$1" stamp
  stamp="$dir/node_modules/.lock-stamp"
  if [ -f "$stamp" ] && cmp -s "$dir/package-lock.json" "$stamp"; then return 0; fi
  log "npm ci in ${dir#$ROOT/}"
  quietly "installing npm packages in ${dir#$ROOT/}" "$BUILD/logs/npm-ci-$(basename "$dir").log" \
    bash -c 'cd "$1" && npm ci --no-audit --no-fund --loglevel=error' _ "$dir"
  cp "$dir/package-lock.json" "$stamp"
}

# A free TCP port on 127.0.0.1.
free_port() {
  python3 - <<'PY' 2>/dev/null || node -e 'const s=require("net").createServer();s.listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})'
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}
