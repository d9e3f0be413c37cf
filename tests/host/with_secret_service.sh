#!/usr/bin/env bash
# Runs a command inside a D-Bus session of its own with an unlocked gnome-keyring, in a throwaway
# home, so tests meet a real secret service and leave nothing behind.
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run TROVEL_SECRET_SERVICE=1
# An empty password makes the daemon ask through a prompter, which needs a display; the keyring
# is thrown away with the home, so a fixed one does.
timeout 120 dbus-run-session -- bash -c '
  printf "%s" throwaway | timeout 10 gnome-keyring-daemon --replace --unlock --components=secrets >/dev/null
  exec "$@"' _ "$@"
