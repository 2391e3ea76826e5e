#!/usr/bin/env bash
# A music library of FILES short MP3s (1 s, tagged) in FOLDERS folders, converted to MP3
# (128 kbit/s) in one run by quorvane-convert -r -o --name on 2 jobs and by
# `find | xargs -P 2 ffmpeg` on the same files: the time per file side by side; then
# quorvane-convert's peak memory on the whole library against a run on its first 50 files,
# and a check that every output is in place. COMPARE=0 leaves out the side-by-side run.
#   bench/library_vs_ffmpeg.sh [FILES] [FOLDERS]
set -euo pipefail
RUNS="${RUNS:-1}"
source "$(dirname "$0")/common.sh"
files="${1:-5000}"
folders="${2:-200}"
per_folder=$(( files / folders ))
library="$work/library_${files}_${folders}"
pattern="{artist}/{album}/{track:02} {name}"

if [ ! -d "$library" ]; then
  rm -rf "$library.tmp"
  for f in $(seq -w 1 "$folders"); do
    dir="$library.tmp/genre$(( 10#$f % 7 ))/folder$f"
    mkdir -p "$dir"
    ffmpeg -nostdin -v error -f lavfi -i "sine=f=$(( 200 + 10#$f )):d=1:r=44100" -ac 2 -c:a libmp3lame -b:a 128k \
      -metadata artist="Artist $(( 10#$f % 40 ))" -metadata album="Album $f" -metadata title="Title $f" \
      "$dir/master.mp3"
    for t in $(seq -w 1 "$per_folder"); do cp "$dir/master.mp3" "$dir/track$t.mp3"; done
    rm "$dir/master.mp3"
  done
  mv "$library.tmp" "$library"
fi
# The first 50 files of the library, in folders of their own, for the memory baseline.
small="$work/library_small"
rm -rf "$small"
mapfile -t all < <(find "$library" -name '*.mp3' | sort)
for f in "${all[@]:0:50}"; do
  mkdir -p "$small/$(dirname "${f#"$library"/}")"; cp "$f" "$small/${f#"$library"/}"
done

clean() { rm -rf "$work/q" "$work/f"; mkdir -p "$work/q" "$work/f"; }
ours() {
  command_line "$convert" --config "$work/empty.ini" -f mp3 --bitrate 128 -j 2 -r -o "$work/q" --name "$pattern" "$1"
}
# Each ffmpeg output is named after its source's path, so none collide.
theirs="find $(printf '%q' "$library") -name '*.mp3' -print0 | xargs -0 -P 2 -I{} sh -c \
  'ffmpeg -nostdin -v error -y -i \"\$1\" -c:a libmp3lame -b:a 128k \"$work/f/\$(echo \"\$1\" | tr / _)\"' _ {}"

if [ "${COMPARE:-1}" = 1 ]; then
  print_header
  row="$(compare "$files files -j2 vs ffmpeg" clean "$(ours "$library")" "$theirs")"
  echo "$row"
  echo "$row" | awk -v n="$files" '{ printf "per file: quorvane %.4f s, ffmpeg %.4f s\n", $(NF-7) / n, $(NF-6) / n }'
  theirs_written="$(find "$work/f" -name '*.mp3' | wc -l)"
  printf "ffmpeg outputs: %s of %s\n" "$theirs_written" "$files"
fi

clean
read -r small_s small_k _ < <(measure bash -c "$(ours "$small")")
clean
read -r large_s large_k _ < <(measure bash -c "$(ours "$library")")
written="$(find "$work/q" -name '*.mp3' | wc -l)"
printf "outputs in place: %s of %s\n" "$written" "$files"
printf "peak memory: 50 files %.1f MiB (%s s), %s files %.1f MiB (%s s), ratio %.3f\n" \
  "$(echo "$small_k / 1024" | bc -l)" "$small_s" "$files" "$(echo "$large_k / 1024" | bc -l)" "$large_s" \
  "$(echo "$large_k / $small_k" | bc -l)"
clean
