#!/usr/bin/env bash
# The window with a folder of the formats beyond the first ones: every file is listed with its
# icon, and the checked files are converted from the keyboard to Ogg Vorbis, FLAC, Opus and M4A
# in turn, beside their sources (format chosen by typing its name in the format list, Enter for
# Start!, Enter for Auto Rename when the source of the same format is in the way). Screenshots
# of each step go to $QUORVANE_SCREENSHOTS when it is set.
#   new_formats.sh PROGRAM
set -euo pipefail
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# A copy of its own keeps this run's Config.ini beside it, away from the build's.
mkdir -p "$home/bin"
cp "$1" "$home/bin/quorvane"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" QT_QPA_PLATFORM=xcb
export SHOTS="${QUORVANE_SCREENSHOTS:-$home/shots}"
mkdir -p "$home/music" "$SHOTS"

sources=(a.flac b.ogg c.opus d.m4a e.mka f.aiff g.wv h.ac3 i.mp2 j.webm)
for name in "${sources[@]}"; do
  extra=()
  case "$name" in
    *.opus | *.webm) extra=(-ar 48000) ;;
  esac
  ffmpeg -nostdin -v error -f lavfi -i "sine=frequency=440:duration=2" -ac 2 "${extra[@]}" \
    -metadata title="Song ${name%.*}" -metadata artist="Band" "$home/music/$name"
done
files=()
for name in "${sources[@]}"; do files+=("$home/music/$name"); done

run_window() {  # FORMAT_TEXT SHOT_PREFIX
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    set -euo pipefail
    openbox >/dev/null 2>&1 &
    sleep 1
    IFS="?"; "$HOME/bin/quorvane" "${*:3}" 2>/dev/null &
    pid=$!
    timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
    sleep 2
    keys() { for key in "$@"; do xdotool key "$key"; sleep 0.2; done; }
    shot() { import -window root "$SHOTS/$1.png"; }
    shot "$2-1-listed"
    keys Tab Tab Tab Tab Tab Tab
    xdotool type --delay 50 "$1"
    sleep 0.5
    shot "$2-2-format-chosen"
    keys Return
    # The prompt for the source of this format; its title is the name of the program alone.
    timeout 30 xdotool search --sync --onlyvisible --name "^Quorvane$" >/dev/null
    sleep 1
    shot "$2-3-existing-file-question"
    keys Return
    # Finished when every source has its output under its final name, beside that source.
    for _ in $(seq 120); do
      [ "$(find "$HOME/music" -maxdepth 1 -name "*.$1" | wc -l)" -gt $(($# - 2)) ] && break
      sleep 0.5
    done
    sleep 1
    shot "$2-4-finished"
    # On a busy machine the batch may still be finishing when its outputs are in place: Return
    # then only asks it to stop, and the dialog stays until the next Return.
    keys Return
    sleep 2
    for _ in $(seq 15); do
      xdotool search --onlyvisible --name "^Converting" >/dev/null || break
      keys Return
      sleep 2
    done
    keys ctrl+q
    timeout 20 tail --pid="$pid" -f /dev/null || { echo "Ctrl+Q did not end the program"; exit 1; }
  ' window "$1" "$2" "${files[@]}"
}

status=0
for format in ogg flac opus m4a; do
  run_window "$format" "$format"
  for name in "${sources[@]}"; do
    output="$home/music/${name%.*}.$format"
    [ "${name##*.}" = "$format" ] && output="$home/music/${name%.*}_001.$format"
    duration="$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$output" 2>/dev/null || true)"
    if [ -z "$duration" ]; then echo "no playable $output"; status=1; fi
  done
done
ls "$home/music"
exit "$status"
