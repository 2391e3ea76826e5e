#!/usr/bin/env bash
# Fuzzes the tag readers for a given time: a libFuzzer build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) reads mutated files as sources of each tagged format, seeded with
# the generated test media, a tagged file of each format and a few ID3v2 layouts. An input
# that takes more than 5 s or allocates more than 512 MiB at once is a finding, like a crash:
# the readers are bounded in time and memory.
#   bench/fuzz_tags.sh [SECONDS]   (default 300; JOBS=N builds with N compilers, default 2)
set -euo pipefail
source "$(dirname "$0")/fuzz_build.sh"
seconds="${1:-300}"
work="$root/bench/out/fuzz-tags"
build_fuzzer quorvane_tag_fuzzer

# The first byte of an input picks the source's extension (this list's order, as in
# fuzz/TagFuzzer.cpp).
extensions=(mp3 flac ogg opus m4a wma wav aiff ape wv tta mka oga)
rm -rf "$work/seeds"
mkdir -p "$work/seeds" "$work/corpus" "$work/findings"
seed() {  # seed EXTENSION FILE
  for i in "${!extensions[@]}"; do
    [ "${extensions[$i]}" = "$1" ] || continue
    { printf "\\x$(printf %02x "$i")"; cat "$2"; } > "$work/seeds/$(basename "$2").$1"
  done
}
for file in "$media"/*.mp3 "$media"/*.flac "$media"/*.wma "$media"/*.wav; do
  [ -f "$file" ] && seed "${file##*.}" "$file"
done
# Each format with tags and, where the ffmpeg command line writes one, a cover.
made="$work/made"
mkdir -p "$made"
ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=8x8:d=1 -frames:v 1 "$made/cover.png"
tags=(-metadata title=Title -metadata artist=Artist -metadata album=Album -metadata genre="(17)Hard"
  -metadata track=3/12 -metadata date=2003 -metadata comment=Note)
for extension in "${extensions[@]}"; do
  out="$made/tagged.$extension"
  cover=()
  case "$extension" in mp3 | flac | m4a | mka)
    cover=(-i "$made/cover.png" -map 0 -map 1 -c:v png -disposition:v attached_pic) ;;
  esac
  case "$extension" in
    ape | wv | tta) ffmpeg -nostdin -v error -y -f lavfi -i sine=d=0.1 "${tags[@]}" -f "$extension" "$out" ;;
    *) ffmpeg -nostdin -v error -y -f lavfi -i sine=d=0.1 "${cover[@]}" "${tags[@]}" "$out" ;;
  esac 2>/dev/null && seed "$extension" "$out"
done
# Ogg FLAC keeps its pictures as metadata blocks of their own, which ffmpeg does not write.
PYTHONPATH="$root/tests/fixtures" /usr/bin/python3 - "$made/tagged.oga" "$made/cover.png" <<'PY'
import sys
from ogg_flac import comment_block, picture_block, rewrite_metadata_blocks
rewrite_metadata_blocks(sys.argv[1], [comment_block([("TITLE", "Title")]), picture_block("cover", open(sys.argv[2], "rb").read())])
PY
seed oga "$made/tagged.oga"
/usr/bin/python3 - "$work/seeds" <<'PY'
import os, struct, sys
def synchsafe(n):
    return bytes([(n >> 21) & 127, (n >> 14) & 127, (n >> 7) & 127, n & 127])
def frame(fid, data):
    return fid.encode() + struct.pack(">I", len(data)) + b"\0\0" + data
def tag(*frames, version=3):
    body = b"".join(frames) + b"\0" * 8
    return b"ID3" + bytes([version, 0, 0]) + synchsafe(len(body)) + body
mp3 = bytes.fromhex("fffb9064") + bytes(413)
seeds = {
    "text": tag(frame("TIT2", b"\0Title"), frame("TCON", b"\0(17)(31)Hard"), frame("TRCK", b"\x0003/12")),
    "utf16": tag(frame("TPE1", b"\1" + "Artist".encode("utf-16-le")), frame("COMM", b"\1eng\0\0" + "Note".encode("utf-16-le"))),
    "picture": tag(frame("APIC", b"\0image/png\0\3cover\0" + b"\x89PNG\r\n\x1a\n" + bytes(64))),
}
for name, data in seeds.items():
    open(os.path.join(sys.argv[1], name + ".mp3"), "wb").write(b"\0" + data + mp3 * 2 + b"TAG" + bytes(125))
PY

log="$work/last-run.log"
found_before="$(find "$work/findings" -type f | wc -l)"
started="$(date +%s)"
# One allocation past 512 MiB is a finding; the whole process may take more, since the
# sanitizer keeps freed memory aside (a smaller quarantine than its default 256 MiB) and the
# corpus grows.
ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64 "$build/bin/quorvane_tag_fuzzer" -max_total_time="$seconds" \
  -timeout=5 -malloc_limit_mb=512 -rss_limit_mb=1024 -max_len=262144 -print_final_stats=1 -artifact_prefix="$work/findings/" \
  "$work/corpus" "$work/seeds" >"$log" 2>&1 || true

# The fuzzer ends at its first finding, so the time it ran may be shorter than asked.
ran=$(( $(date +%s) - started ))
[ "$ran" -gt 0 ] || ran=1
executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
coverage="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
found_now="$(find "$work/findings" -type f | wc -l)"
echo "fuzzing time:     ${ran} s of ${seconds} s"
echo "executions:       ${executions:-0} ($(( ${executions:-0} / ran )) per second)"
echo "coverage edges:   ${coverage:-0}"
echo "new findings:     $(( found_now - found_before )) (all findings in $work/findings: $found_now)"
echo "log:              $log"
