#!/usr/bin/env bash
# A batch run from the keyboard alone under a window manager: Tab into the list, Space to check
# a second file, Tab to Start, Enter, Enter again at the existing-file question (Auto Rename),
# Enter on Exit, Ctrl+Q. Screenshots of each step go to $QUORVANE_SCREENSHOTS when it is set.
#   keyboard_batch.sh PROGRAM
set -euo pipefail
program="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" QT_QPA_PLATFORM=xcb
export SHOTS="${QUORVANE_SCREENSHOTS:-$home/shots}"
mkdir -p "$home/music" "$SHOTS"
for name in a.wav b.wav c.mp3; do ffmpeg -v error -f lavfi -i sine=duration=2 "$home/music/$name"; done
echo old >"$home/music/b.mp3"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  openbox >/dev/null 2>&1 &
  sleep 1
  "$1" "$HOME/music/a.wav" 2>/dev/null &
  pid=$!
  timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
  sleep 2
  keys() { for key in "$@"; do xdotool key "$key"; sleep 0.2; done; }
  shot() { import -window root "$SHOTS/$1.png"; }
  # The folder tree has the focus; the list comes after the search box.
  keys Tab Tab Down Down space
  shot 1-second-file-checked
  keys Tab Tab Tab Tab Tab Tab Tab
  shot 2-start-focused
  keys Return
  sleep 3
  shot 3-existing-file-question
  keys Return
  sleep 3
  shot 4-batch-finished
  keys Return
  sleep 1
  shot 5-progress-closed
  keys ctrl+q
  timeout 20 tail --pid="$pid" -f /dev/null || { echo "Ctrl+Q did not end the program"; exit 1; }
' batch "$program"

status=0
for output in a.mp3 b_001.mp3; do
  if ! ffprobe -v error -show_entries format=duration -of csv=p=0 "$home/music/$output" >/dev/null 2>&1; then
    echo "no playable $output"; status=1
  fi
done
[ "$(cat "$home/music/b.mp3")" = old ] || { echo "b.mp3 was replaced"; status=1; }
ls "$home/music"
exit "$status"
