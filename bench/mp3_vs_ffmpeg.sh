#!/usr/bin/env bash
# Encodes a 10-minute stereo MP3 source to MP3 with quorvane-convert and with the ffmpeg
# command line driving the same LAME library with the same settings, side by side in one run,
# and prints the wall-time ratio (median of RUNS) and both peak memories.
#   bench/mp3_vs_ffmpeg.sh [MINUTES]     (default: 10)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
convert="$root/build/bin/quorvane-convert"
work="$root/bench/out"
runs="${RUNS:-3}"
minutes="${1:-10}"
[ -x "$convert" ] || { echo "build first: scripts/test or scripts/run" >&2; exit 1; }
mkdir -p "$work"

src="$work/source_${minutes}min.mp3"
if [ ! -f "$src" ]; then
  ffmpeg -nostdin -v error -y -f lavfi -i "anoisesrc=d=$(( minutes * 60 )):c=pink:r=44100:a=0.3" \
    -f lavfi -i "sine=f=440:d=$(( minutes * 60 )):r=44100" -filter_complex amerge=inputs=2 -ac 2 \
    -c:a libmp3lame -b:a 192k "$src"
fi

measure() {  # prints "seconds kilobytes"
  local stats
  stats="$(mktemp)"
  /usr/bin/time -f "%e %M" -o "$stats" "$@" >/dev/null 2>&1
  cat "$stats"
  rm -f "$stats"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Both sides: joint stereo, quality 5, bit reservoir off, no resampling.
declare -A ours theirs
ours[cbr128]="--bitrate 128 --quality 5"
theirs[cbr128]="-b:a 128k -compression_level 5 -reservoir 0"
ours[vbr]="--vbr 32:320 --quality 5"
theirs[vbr]="-q:a 5 -compression_level 5 -reservoir 0"

out="$work/q/$(basename "${src%.*}").mp3"
mkdir -p "$work/q"
printf "%-8s %10s %10s %8s %12s %12s\n" mode quorvane_s ffmpeg_s ratio quorvane_MiB ffmpeg_MiB
for mode in cbr128 vbr; do
  q=() f=() qm=() fm=()
  for _ in $(seq "$runs"); do
    rm -f "$out"
    # shellcheck disable=SC2086
    read -r s k < <(measure "$convert" -f mp3 ${ours[$mode]} -o "$work/q" --overwrite "$src"); q+=("$s"); qm+=("$k")
    # shellcheck disable=SC2086
    read -r s k < <(measure ffmpeg -nostdin -v error -y -i "$src" -c:a libmp3lame ${theirs[$mode]} "$work/f.mp3"); f+=("$s"); fm+=("$k")
  done
  qs="$(printf '%s\n' "${q[@]}" | median)"; fs="$(printf '%s\n' "${f[@]}" | median)"
  qk="$(printf '%s\n' "${qm[@]}" | median)"; fk="$(printf '%s\n' "${fm[@]}" | median)"
  printf "%-8s %10s %10s %8.3f %12.1f %12.1f\n" "$mode" "$qs" "$fs" "$(echo "$qs / $fs" | bc -l)" \
    "$(echo "$qk / 1024" | bc -l)" "$(echo "$fk / 1024" | bc -l)"
done
