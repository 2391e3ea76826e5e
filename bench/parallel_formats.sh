#!/usr/bin/env bash
# One 10-minute stereo file, as MP3 and as 16-bit WAV, to the formats encoded in parallel
# segments, side by side in one run: quorvane-convert with the file's segments on every core
# against the ffmpeg command line driving the same encoder with the same settings (limits: wall
# ratio 0.55 for FLAC, 0.6 for Opus), then the same conversion against itself pinned to one
# core, where it uses its serial writer (limit: CPU ratio 1.1). Peak memory stays under 80 MiB.
#   bench/parallel_formats.sh [MINUTES]     (default: 10)
set -euo pipefail
source "$(dirname "$0")/common.sh"
mp3="$(make_source "${1:-10}" mp3 libmp3lame 192k)"
wav="${mp3%.mp3}.wav"
[ -f "$wav" ] || ffmpeg -nostdin -v error -y -i "$mp3" -c:a pcm_s16le "$wav"

clean() { rm -rf "$work/q" "$work/s" "$work"/f.*; mkdir -p "$work/q" "$work/s"; }
# ours SOURCE OPTIONS..., serial SOURCE OPTIONS..., theirs SOURCE OUT OPTIONS...
ours() { local src="$1"; shift; command_line "$convert" --config "$work/empty.ini" -o "$work/q" "$@" "$src"; }
serial() {
  local src="$1"; shift
  printf 'taskset -c 0 '; command_line "$convert" --config "$work/empty.ini" -o "$work/s" "$@" "$src"
}
theirs() { local src="$1" out="$2"; shift 2; command_line ffmpeg -nostdin -v error -y -i "$src" "$@" "$work/$out"; }

print_header
for src in "$mp3" "$wav"; do
  kind="${src##*.}"
  compare "flac 5 $kind vs ffmpeg" clean "$(ours "$src" -f flac --flac-level 5)" \
    "$(theirs "$src" f.flac -c:a flac -compression_level 5)"
  compare "flac 5 $kind vs one core" clean "$(ours "$src" -f flac --flac-level 5)" \
    "$(serial "$src" -f flac --flac-level 5)"
  compare "opus 128 $kind vs ffmpeg" clean "$(ours "$src" -f opus --opus-bitrate 128)" \
    "$(theirs "$src" f.opus -c:a libopus -b:a 128k)"
  compare "opus 128 $kind vs one core" clean "$(ours "$src" -f opus --opus-bitrate 128)" \
    "$(serial "$src" -f opus --opus-bitrate 128)"
done
clean
