#!/usr/bin/env bash
# Splits a disc image by a sheet of 99 tracks into FLAC and into MP3 and compares the wall
# time with converting the image whole to the same format, as a user runs both (as many jobs
# as cores), and the whole FLAC image with the ffmpeg command line. The "one job" row shows
# the cost of cutting the image into ranges without tracks running side by side; the MP3
# image row shows that a compressed image is read once, not from its start for every track.
# Before it converts, the dry run must list all 99 tracks.
#   bench/cue_tracks.sh [MINUTES]     (default: 74)
set -euo pipefail
source "$(dirname "$0")/common.sh"
minutes="${1:-74}"
disc="$work/disc_${minutes}min"
mkdir -p "$disc"
image="$disc/disc.wav"
[ -f "$image" ] || ffmpeg -nostdin -v error -y -f lavfi -i "anoisesrc=d=$(( minutes * 60 )):c=pink:r=44100:a=0.3" \
  -f lavfi -i "sine=f=440:d=$(( minutes * 60 )):r=44100" -filter_complex amerge=inputs=2 -ac 2 -c:a pcm_s16le "$image"

# 99 tracks of equal length, in frames of 1/75 s; every other track has a two-second pregap.
sheet="$disc/disc.cue"
frames=$(( minutes * 60 * 75 / 99 ))
{
  echo 'PERFORMER "Bench"'
  echo 'TITLE "Ninety-nine"'
  echo 'FILE "disc.wav" WAVE'
  for track in $(seq 1 99); do
    start=$(( (track - 1) * frames ))
    printf '  TRACK %02d AUDIO\n    TITLE "Part %d"\n' "$track" "$track"
    if [ $(( track % 2 )) -eq 0 ]; then
      gap=$(( start - (frames > 300 ? 150 : frames / 2) ))
      printf '    INDEX 00 %02d:%02d:%02d\n' $(( gap / 4500 )) $(( gap / 75 % 60 )) $(( gap % 75 ))
    fi
    printf '    INDEX 01 %02d:%02d:%02d\n' $(( start / 4500 )) $(( start / 75 % 60 )) $(( start % 75 ))
  done
} > "$sheet"

clean() { rm -rf "$work/q" "$work"/f.*; mkdir -p "$work/q"; }
clean
planned="$("$convert" --config "$work/empty.ini" -n -f flac -o "$work/q" "$sheet" | grep -c ': new file$')"
echo "planned tracks: $planned of 99"
[ "$planned" -eq 99 ] || exit 1

ours() { command_line "$convert" --config "$work/empty.ini" -o "$work/q" "$@"; }

print_header
compare "flac: 99 tracks vs whole" clean "$(ours -f flac --flac-level 5 "$sheet")" \
  "$(ours -f flac --flac-level 5 "$image")"
compare "flac, one job: 99 tracks vs whole" clean "$(ours -j 1 -f flac --flac-level 5 "$sheet")" \
  "$(ours -j 1 -f flac --flac-level 5 "$image")"
compare "flac: whole vs ffmpeg" clean "$(ours -f flac --flac-level 5 "$image")" \
  "$(command_line ffmpeg -nostdin -v error -y -i "$image" -c:a flac -compression_level 5 "$work/f.flac")"
compare "mp3 vbr: 99 tracks vs whole" clean "$(ours -f mp3 --vbr 32:320 "$sheet")" \
  "$(ours -f mp3 --vbr 32:320 "$image")"

mp3_image="$disc/disc.mp3"
[ -f "$mp3_image" ] || ffmpeg -nostdin -v error -y -i "$image" -c:a libmp3lame -q:a 2 "$mp3_image"
sed 's/"disc.wav" WAVE/"disc.mp3" MP3/' "$sheet" > "$disc/mp3_image.cue"
compare "mp3 image to wav: 99 tracks vs whole" clean "$(ours -f wav "$disc/mp3_image.cue")" \
  "$(ours -f wav "$mp3_image")"
clean
