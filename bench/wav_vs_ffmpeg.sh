#!/usr/bin/env bash
# Converts long stereo sources (MP3 and WMA) to WAV with quorvane-convert and with the ffmpeg
# command line, side by side in one run, and prints the wall-time ratio and both peak memories.
#   bench/wav_vs_ffmpeg.sh [MINUTES...]     (default: 10 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
convert="$root/build/bin/quorvane-convert"
work="$root/bench/out"
runs="${RUNS:-3}"
minutes=("$@")
[ ${#minutes[@]} -eq 0 ] && minutes=(10 60)
[ -x "$convert" ] || { echo "build first: scripts/test or scripts/run" >&2; exit 1; }
mkdir -p "$work"

make_source() {  # minutes extension codec bitrate
  local file="$work/source_${1}min.$2"
  if [ ! -f "$file" ]; then
    ffmpeg -nostdin -v error -y -f lavfi -i "anoisesrc=d=$(( $1 * 60 )):c=pink:r=44100:a=0.3" \
      -f lavfi -i "sine=f=440:d=$(( $1 * 60 )):r=44100" -filter_complex amerge=inputs=2 -ac 2 \
      -c:a "$3" -b:a "$4" "$file"
  fi
  echo "$file"
}

# Prints "seconds kilobytes" for one command.
measure() {
  local stats
  stats="$(mktemp)"
  /usr/bin/time -f "%e %M" -o "$stats" "$@" >/dev/null 2>&1
  cat "$stats"
  rm -f "$stats"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf "%-22s %10s %10s %8s %12s %12s\n" source quorvane_s ffmpeg_s ratio quorvane_MiB ffmpeg_MiB
for m in "${minutes[@]}"; do
  for kind in mp3:libmp3lame:192k wma:wmav2:128k; do
    IFS=: read -r ext codec rate <<< "$kind"
    src="$(make_source "$m" "$ext" "$codec" "$rate")"
    ours=() theirs=() ourMem=() theirMem=()
    for _ in $(seq "$runs"); do
      rm -f "$work/q.wav" "$work/f.wav" "$work"/source_*.wav
      read -r s k < <(measure "$convert" -o "$work" --overwrite "$src"); ours+=("$s"); ourMem+=("$k")
      read -r s k < <(measure ffmpeg -nostdin -v error -y -i "$src" "$work/f.wav"); theirs+=("$s"); theirMem+=("$k")
    done
    rm -f "$work/f.wav" "$work"/source_*.wav
    q="$(printf '%s\n' "${ours[@]}" | median)"
    f="$(printf '%s\n' "${theirs[@]}" | median)"
    qm="$(printf '%s\n' "${ourMem[@]}" | median)"
    fm="$(printf '%s\n' "${theirMem[@]}" | median)"
    printf "%-22s %10s %10s %8.3f %12.1f %12.1f\n" "$(basename "$src")" "$q" "$f" \
      "$(echo "$q / $f" | bc -l)" "$(echo "$qm / 1024" | bc -l)" "$(echo "$fm / 1024" | bc -l)"
  done
done
