#!/usr/bin/env bash
# CPU time per conversion, side by side in one run, for when every core is busy:
# - one 10-minute stereo MP3 to MP3 (128 kbit/s, quality 5, bit reservoir off) with
#   quorvane-convert against the ffmpeg command line driving LAME with the same settings
#   (limit: CPU ratio 0.9), on every core and on one core (-j 1, the serial encoder);
# - the same from a 16-bit WAV against `lame --nores -q 5` (limit: CPU ratio 0.95);
# - eight one-minute MP3 files with -j 2 against `xargs -P 2 ffmpeg` (limit: wall ratio 0.85).
# A serial conversion's peak memory stays under 40 MiB.
#   bench/cpu.sh
set -euo pipefail
source "$(dirname "$0")/common.sh"
command -v lame >/dev/null || { echo "the lame command line is missing: scripts/setup" >&2; exit 1; }

src="$(make_source 10 mp3 libmp3lame 192k)"
wav="$work/source_10min.wav"
[ -f "$wav" ] || ffmpeg -nostdin -v error -y -i "$src" -c:a pcm_s16le "$wav"
sources=()
for i in 1 2 3 4 5 6 7 8; do sources+=("$(make_source 1 mp3 libmp3lame 192k "$i")"); done

clean() { rm -rf "$work/q" "$work/f"; mkdir -p "$work/q" "$work/f"; }
ours() { command_line "$convert" --config "$work/empty.ini" -f mp3 --bitrate 128 --quality 5 -o "$work/q" "$@"; }
ffmpeg_cbr() { command_line ffmpeg -nostdin -v error -y -i "$1" -c:a libmp3lame -b:a 128k -compression_level 5 \
  -reservoir 0 "$work/f/$(basename "$1").mp3"; }
lame_cbr() { command_line lame --silent --nores -b 128 -q 5 "$1" "$work/f/$(basename "$1").mp3"; }
one_core() { printf 'taskset -c 0 '; "$@"; }
ffmpeg_each="printf '%s\\0' $(printf '%q ' "${sources[@]}")| xargs -0 -P 2 -I{} sh -c \
  'ffmpeg -nostdin -v error -y -i \"\$1\" -c:a libmp3lame -b:a 128k -compression_level 5 -reservoir 0 \
  \"$work/f/\$(basename \"\$1\")\"' _ {}"

print_header
compare "10 min mp3 vs ffmpeg" clean "$(ours "$src")" "$(ffmpeg_cbr "$src")"
compare "10 min mp3, 1 core" clean "$(one_core ours -j 1 "$src")" "$(one_core ffmpeg_cbr "$src")"
compare "10 min wav vs lame" clean "$(ours "$wav")" "$(lame_cbr "$wav")"
compare "10 min wav vs lame, 1 core" clean "$(one_core ours -j 1 "$wav")" "$(one_core lame_cbr "$wav")"
compare "8x1 min -j 2 vs xargs -P 2" clean "$(ours -j 2 "${sources[@]}")" "$ffmpeg_each"
clean
