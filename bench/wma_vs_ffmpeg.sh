#!/usr/bin/env bash
# Converts a long stereo MP3 to WMA with system profile 21 (44.1 kHz stereo, 128 kbit/s) by
# quorvane-convert and by the ffmpeg command line with the same encoder settings, side by
# side in one run, and prints the median wall times, their ratio and both peak memories.
#   bench/wma_vs_ffmpeg.sh [MINUTES...]     (default: 10)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
convert="$root/build/src/cli/quorvane-convert"
work="$root/bench/out"
runs="${RUNS:-3}"
minutes=("$@")
[ ${#minutes[@]} -eq 0 ] && minutes=(10)
[ -x "$convert" ] || { echo "build first: cmake --build build" >&2; exit 1; }
mkdir -p "$work"

make_source() {  # minutes
  local file="$work/source_${1}min.mp3"
  if [ ! -f "$file" ]; then
    ffmpeg -nostdin -v error -y -f lavfi -i "anoisesrc=d=$(( $1 * 60 )):c=pink:r=44100:a=0.3" \
      -f lavfi -i "sine=f=440:d=$(( $1 * 60 )):r=44100" -filter_complex amerge=inputs=2 -ac 2 \
      -c:a libmp3lame -b:a 192k "$file"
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
  src="$(make_source "$m")"
  ours=() theirs=() ourMem=() theirMem=()
  for _ in $(seq "$runs"); do
    rm -f "$work"/source_*.wma "$work/f.wma"
    read -r s k < <(measure "$convert" -f wma --profile 21 -o "$work" --overwrite "$src"); ours+=("$s"); ourMem+=("$k")
    read -r s k < <(measure ffmpeg -nostdin -v error -y -i "$src" -c:a wmav2 -b:a 128k -ar 44100 "$work/f.wma")
    theirs+=("$s"); theirMem+=("$k")
  done
  [ -f "$work/$(basename "${src%.*}").wma" ] || { echo "quorvane-convert wrote no WMA file" >&2; exit 1; }
  rm -f "$work"/source_*.wma "$work/f.wma"
  q="$(printf '%s\n' "${ours[@]}" | median)"
  f="$(printf '%s\n' "${theirs[@]}" | median)"
  qm="$(printf '%s\n' "${ourMem[@]}" | median)"
  fm="$(printf '%s\n' "${theirMem[@]}" | median)"
  printf "%-22s %10s %10s %8.3f %12.1f %12.1f\n" "$(basename "$src")" "$q" "$f" \
    "$(echo "$q / $f" | bc -l)" "$(echo "$qm / 1024" | bc -l)" "$(echo "$fm / 1024" | bc -l)"
done
