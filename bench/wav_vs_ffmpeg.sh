#!/usr/bin/env bash
# Converts long stereo sources (MP3 and WMA) to WAV with quorvane-convert and with
# `ffmpeg -i SRC OUT.wav`, side by side in one run: wall-time ratio and both peak memories.
#   bench/wav_vs_ffmpeg.sh [MINUTES...]     (default: 10 60)
set -euo pipefail
source "$(dirname "$0")/common.sh"
minutes=("$@")
[ ${#minutes[@]} -eq 0 ] && minutes=(10 60)

clean() { rm -rf "$work/q" "$work/f.wav"; mkdir -p "$work/q"; }

print_header
for m in "${minutes[@]}"; do
  for kind in mp3:libmp3lame:192k wma:wmav2:128k; do
    IFS=: read -r ext codec rate <<< "$kind"
    src="$(make_source "$m" "$ext" "$codec" "$rate")"
    compare "$(basename "$src") to wav" clean \
      "$(command_line "$convert" --config "$work/empty.ini" -f wav -o "$work/q" "$src")" \
      "$(command_line ffmpeg -nostdin -v error -y -i "$src" "$work/f.wav")"
  done
done
clean
