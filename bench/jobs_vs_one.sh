#!/usr/bin/env bash
# Converts 8 three-minute sources to MP3 (128 kbit/s, quality 5) with quorvane-convert -j 2
# and -j 1, and with the ffmpeg command line run over the same files one after another, in
# one run: the speed-up of -j 2 over -j 1, and -j 2 against ffmpeg.
#   bench/jobs_vs_one.sh
set -euo pipefail
source "$(dirname "$0")/common.sh"
sources=()
for i in 1 2 3 4 5 6 7 8; do sources+=("$(make_source 3 mp3 libmp3lame 192k "$i")"); done

clean() { rm -rf "$work/q" "$work/f"; mkdir -p "$work/q" "$work/f"; }
jobs() { command_line "$convert" --config "$work/empty.ini" -f mp3 --bitrate 128 --quality 5 -o "$work/q" -j "$1" "${sources[@]}"; }
ffmpeg_each=""
for s in "${sources[@]}"; do
  ffmpeg_each+="$(command_line ffmpeg -nostdin -v error -y -i "$s" -c:a libmp3lame -b:a 128k -compression_level 5 \
    -reservoir 0 "$work/f/$(basename "$s")"); "
done

print_header
compare "8 files -j2 vs -j1" clean "$(jobs 2)" "$(jobs 1)"
compare "8 files -j2 vs ffmpeg" clean "$(jobs 2)" "$ffmpeg_each"
echo "(the first row's ratio is -j2 time / -j1 time: the speed-up is its inverse)"
clean
