#!/usr/bin/env bash
# What measuring loudness costs: the same conversion with and without gain tags (CPU time),
# with and without normalising (wall time: the decode-only first pass), and measuring alone
# against the ffmpeg command line's ebur128 filter on the same file.
#   bench/loudness.sh [MINUTES]     (default: 10)
set -euo pipefail
source "$(dirname "$0")/common.sh"
minutes="${1:-10}"
mp3="$(make_source "$minutes" mp3 libmp3lame 192k)"
flac="$(make_source "$minutes" flac flac 0)"
scan="$root/build/bin/quorvane-loudness-scan"
[ -x "$scan" ] || { echo "build first: cmake --build build --target quorvane-loudness-scan" >&2; exit 1; }

clean() { rm -rf "$work/q" "$work/p"; mkdir -p "$work/q" "$work/p"; }
run() { local out="$1" src="$2"; shift 2; command_line "$convert" --config "$work/empty.ini" -j 1 -o "$work/$out" "$@" "$src"; }

echo "peer: the same conversion without measuring"
print_header
compare "mp3 -> mp3 track gain" clean "$(run q "$mp3" -f mp3 --replaygain track)" "$(run p "$mp3" -f mp3)"
compare "flac -> opus track gain" clean "$(run q "$flac" -f opus --replaygain track)" "$(run p "$flac" -f opus)"
compare "flac -> flac track gain" clean "$(run q "$flac" -f flac --replaygain track)" "$(run p "$flac" -f flac)"
compare "mp3 -> mp3 normalise -16" clean "$(run q "$mp3" -f mp3 --normalize -16)" "$(run p "$mp3" -f mp3)"
compare "flac -> opus normalise -16" clean "$(run q "$flac" -f opus --normalize -16)" "$(run p "$flac" -f opus)"
# Raised by 4.4 dB to -16 LUFS, the source costs LAME a fifth more to encode: normalised to its
# own level, the row shows what the first pass itself costs.
level="$("$scan" "$mp3" | awk '{ print $1; exit }')"
compare "mp3 -> mp3 normalise own" clean "$(run q "$mp3" -f mp3 --normalize "$level")" "$(run p "$mp3" -f mp3)"
echo
echo "peer: ffmpeg -af ebur128 -f null - (measuring alone, nothing written)"
print_header
for src in "$mp3" "$flac"; do
  compare "scan ${src##*.}" clean "$(command_line "$scan" "$src")" \
    "$(command_line ffmpeg -nostdin -v error -i "$src" -af ebur128 -f null -)"
done
clean
