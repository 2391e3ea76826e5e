#!/usr/bin/env bash
# Encodes a stereo MP3 source to MP3 with quorvane-convert and with the ffmpeg command line
# driving the same LAME library with the same settings (joint stereo, quality 5, bit
# reservoir off, no resampling), side by side in one run.
#   bench/mp3_vs_ffmpeg.sh [MINUTES]     (default: 10)
set -euo pipefail
source "$(dirname "$0")/common.sh"
src="$(make_source "${1:-10}" mp3 libmp3lame 192k)"

clean() { rm -rf "$work/q" "$work/f.mp3"; mkdir -p "$work/q"; }
ours() { command_line "$convert" --config "$work/empty.ini" -f mp3 "$@" --quality 5 -o "$work/q" "$src"; }
theirs() { command_line ffmpeg -nostdin -v error -y -i "$src" -c:a libmp3lame "$@" -compression_level 5 -reservoir 0 "$work/f.mp3"; }

print_header
compare "$(basename "$src") cbr128" clean "$(ours --bitrate 128)" "$(theirs -b:a 128k)"
compare "$(basename "$src") vbr" clean "$(ours --vbr 32:320 --vbr-quality 5)" "$(theirs -q:a 5)"
clean
