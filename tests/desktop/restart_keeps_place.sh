#!/usr/bin/env bash
# Starts the window four times on a virtual display with a window manager, closing it with
# Ctrl+Q each time, and checks that every start after the first opens it where it was.
#   restart_keeps_place.sh PROGRAM
set -euo pipefail
program="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" QT_QPA_PLATFORM=xcb

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  openbox >/dev/null 2>&1 &
  sleep 1
  places=()
  for run in 1 2 3 4; do
    "$1" >/dev/null 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | tail -n 1) ||
      { echo "start $run: no window appeared"; exit 1; }
    sleep 1
    places+=("$(xwininfo -id "$window" | awk "/Absolute upper-left/ {printf \"%s \", \$4}")")
    xdotool windowactivate --sync "$window" key ctrl+q
    timeout 10 tail --pid="$pid" -f /dev/null
  done
  echo "client area at: ${places[*]}"
  for run in 1 2 3; do
    if [ "${places[$run]}" != "${places[0]}" ]; then
      echo "start $((run + 1)) opened at ${places[$run]}, not at ${places[0]}"
      exit 1
    fi
  done
' restart "$program"
