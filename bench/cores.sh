#!/usr/bin/env bash
# How the conversions use the cores, side by side in one run:
# - one 10-minute stereo MP3 to MP3 (128 kbit/s, quality 5, bit reservoir off) with
#   quorvane-convert, whose one file is encoded on every core, against the ffmpeg command line
#   driving LAME with the same settings (limit: ratio 0.6);
# - the same from the WAV of that source against `lame --nores` (limit: ratio 0.6);
# - eight three-minute MP3 files to MP3 started from the window (offscreen; files side by
#   side, as many as cores) against quorvane-convert -j 2 (limit: ratio 1.1).
# Peak memory of quorvane-convert stays under 60 MiB.
#   bench/cores.sh
set -euo pipefail
source "$(dirname "$0")/common.sh"
ui_bench="$root/build/bin/quorvane-ui-bench"
[ -x "$ui_bench" ] || { echo "build first: cmake --build build --target quorvane-ui-bench" >&2; exit 1; }
command -v lame >/dev/null || { echo "the lame command line is missing: scripts/setup" >&2; exit 1; }

src="$(make_source 10 mp3 libmp3lame 192k)"
wav="$work/source_10min.wav"
[ -f "$wav" ] || ffmpeg -nostdin -v error -y -i "$src" "$wav"
sources=()
for i in 1 2 3 4 5 6 7 8; do sources+=("$(make_source 3 mp3 libmp3lame 192k "$i")"); done

clean() { rm -rf "$work/q" "$work/f" "$work/w"; mkdir -p "$work/q" "$work/f" "$work/w"; }
ours() { command_line "$convert" --config "$work/empty.ini" -f mp3 --bitrate 128 --quality 5 -o "$work/q" "$@"; }
ffmpeg_cbr() { command_line ffmpeg -nostdin -v error -y -i "$1" -c:a libmp3lame -b:a 128k -compression_level 5 \
  -reservoir 0 "$work/f/$(basename "$1").mp3"; }
lame_cbr() { command_line lame --silent --nores -b 128 -q 5 "$1" "$work/f/$(basename "$1").mp3"; }
window() { printf 'QT_QPA_PLATFORM=offscreen '; command_line "$ui_bench" batch mp3 "$work/w" "$@"; }

print_header
compare "10 min mp3 vs ffmpeg" clean "$(ours "$src")" "$(ffmpeg_cbr "$src")"
compare "10 min wav vs lame --nores" clean "$(ours "$wav")" "$(lame_cbr "$wav")"
compare "8 files window vs -j 2" clean "$(window "${sources[@]}")" "$(ours -j 2 "${sources[@]}")"
echo "(the last row's second columns are quorvane-convert -j 2)"
clean
