#!/usr/bin/env bash
# Encodes a stereo MP3 source to Ogg Vorbis, FLAC, Opus and M4A with quorvane-convert and
# with the ffmpeg command line driving the same encoders with the same settings, side by
# side in one run.
#   bench/new_outputs.sh [MINUTES]     (default: 10)
set -euo pipefail
source "$(dirname "$0")/common.sh"
src="$(make_source "${1:-10}" mp3 libmp3lame 192k)"

clean() { rm -rf "$work/q" "$work"/f.*; mkdir -p "$work/q"; }
ours() { command_line "$convert" --config "$work/empty.ini" -o "$work/q" "$@" "$src"; }
theirs() { local out="$1"; shift; command_line ffmpeg -nostdin -v error -y -i "$src" "$@" "$work/$out"; }

print_header
compare "ogg managed 128 (32..320)" clean "$(ours -f ogg --bitrate 128 --ogg-min 32 --ogg-max 320)" \
  "$(theirs f.ogg -c:a libvorbis -b:a 128k -minrate 32k -maxrate 320k)"
compare "ogg quality 5" clean "$(ours -f ogg --ogg-quality 5)" "$(theirs f.ogg -c:a libvorbis -q:a 5)"
compare "flac level 5" clean "$(ours -f flac --flac-level 5)" "$(theirs f.flac -c:a flac -compression_level 5)"
compare "opus 128" clean "$(ours -f opus --opus-bitrate 128)" "$(theirs f.opus -c:a libopus -b:a 128k)"
compare "m4a 192" clean "$(ours -f m4a --m4a-bitrate 192)" "$(theirs f.m4a -c:a aac -b:a 192k)"
clean
