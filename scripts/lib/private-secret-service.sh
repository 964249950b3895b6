#!/usr/bin/env bash
# A Secret Service for tests, on a private session bus of its own, with a throwaway keyring
# unlocked by a test password: the Host's credential store never reaches a real user's keyring.
#   private-secret-service.sh start DIR   prints DBUS_SESSION_BUS_ADDRESS=... and ZENTIA_TEST_KEYRING_DIR=...
#   private-secret-service.sh stop DIR    stops what start started in DIR
# The password comes from ZENTIA_TEST_KEYRING_PASSWORD (a fixed test value when unset).
set -euo pipefail

cmd="${1:-}" dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

stop() {
  local pid
  for f in "$dir/keyring.pid" "$dir/bus.pid"; do
    [ -f "$f" ] || continue
    pid="$(cat "$f")"
    kill "$pid" 2>/dev/null || true
    rm -f "$f"
  done
}

start() {
  mkdir -p "$dir/data" "$dir/run"
  chmod 700 "$dir/run"
  # No service folders: nothing on this bus is started on demand, so a test that expects no
  # Secret Service gets none, and the keyring below is the only one.
  cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  local address
  address="$(dbus-daemon --config-file="$dir/bus.conf" --fork --print-address=1 --print-pid=3 3>"$dir/bus.pid")"
  [ -n "$address" ] || { echo "the private session bus did not start" >&2; exit 1; }

  printf '%s' "${ZENTIA_TEST_KEYRING_PASSWORD:-zentia-test-keyring}" |
    env DBUS_SESSION_BUS_ADDRESS="$address" HOME="$dir" XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/run" \
      gnome-keyring-daemon --foreground --unlock --components=secrets >"$dir/keyring.log" 2>&1 &
  echo $! >"$dir/keyring.pid"

  # Ready once the keyring owns the Secret Service name on the bus.
  local i
  for i in $(seq 1 100); do
    if DBUS_SESSION_BUS_ADDRESS="$address" dbus-send --session --print-reply --dest=org.freedesktop.DBus \
      /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q 'boolean true'; then
      echo "DBUS_SESSION_BUS_ADDRESS=$address"
      echo "ZENTIA_TEST_KEYRING_DIR=$dir/data/keyrings"
      return 0
    fi
    sleep 0.1
  done
  echo "the test keyring did not come up on the private bus:" >&2
  cat "$dir/keyring.log" >&2
  stop
  exit 1
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
