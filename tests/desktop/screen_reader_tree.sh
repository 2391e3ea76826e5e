#!/usr/bin/env bash
# Opens the window on a folder of two media files, one checked from the command line, with
# the accessibility bus on, and lets tests/desktop/screen_reader_tree.py read it as a screen
# reader does, under a virtual display that xdotool clicks on.
#   screen_reader_tree.sh PROGRAM
set -euo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
home="$(mktemp -d)"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" QT_QPA_PLATFORM=xcb
mkdir -p "$home/music"
for name in a.wav b.mp3; do
  ffmpeg -v error -f lavfi -i sine=duration=1 "$home/music/$name"
done

# The server picks a free display itself and names it once it takes connections, so no other
# server that is just going away can be mistaken for it. A server that named its display and
# then went away (seen on a loaded machine) is started again.
server=
trap 'kill "$server" 2>/dev/null; rm -rf "$home"' EXIT
for attempt in 1 2 3; do
  : >"$home/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$home/display" 2>"$home/server.log" &
  server=$!
  for _ in $(seq 100); do
    [ -s "$home/display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(cat "$home/display")"
  if [ -s "$home/display" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then break; fi
  kill "$server" 2>/dev/null || true
  echo "the virtual display did not start (attempt $attempt):"
  cat "$home/server.log"
  [ "$attempt" = 3 ] && exit 1
done

dbus-run-session -- bash -c '
  set -euo pipefail
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  sleep 1
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" "$HOME/music/a.wav" &
  window=$!
  status=0
  /usr/bin/python3 "$2/screen_reader_tree.py" Quorvane "1 of 2 files checked" || status=$?
  kill "$window" "$bus"
  exit "$status"
' reader "$program" "$here" 2>&1 | grep -v "dbus-daemon\|XDG_RUNTIME_DIR\|SpiRegistry"
exit "${PIPESTATUS[0]}"
