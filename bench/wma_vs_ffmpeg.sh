#!/usr/bin/env bash
# Converts a long stereo MP3 to WMA with system profile 21 (44.1 kHz stereo, 128 kbit/s) by
# quorvane-convert and by the ffmpeg command line with the same encoder settings, side by
# side in one run.
#   bench/wma_vs_ffmpeg.sh [MINUTES...]     (default: 10)
set -euo pipefail
source "$(dirname "$0")/common.sh"
minutes=("$@")
[ ${#minutes[@]} -eq 0 ] && minutes=(10)

clean() { rm -rf "$work/q" "$work/f.wma"; mkdir -p "$work/q"; }

print_header
for m in "${minutes[@]}"; do
  src="$(make_source "$m" mp3 libmp3lame 192k)"
  compare "$(basename "$src") to wma" clean \
    "$(command_line "$convert" --config "$work/empty.ini" -f wma --profile 21 -o "$work/q" "$src")" \
    "$(command_line ffmpeg -nostdin -v error -y -i "$src" -c:a wmav2 -b:a 128k -ar 44100 "$work/f.wma")"
  [ -f "$work/q/$(basename "${src%.*}").wma" ] || { echo "quorvane-convert wrote no WMA file" >&2; exit 1; }
done
clean
