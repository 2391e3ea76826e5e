#!/usr/bin/env bash
# Fuzzes the tag readers for a given time: a libFuzzer build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) reads mutated files as MP3 sources, seeded with the generated
# test media's MP3s and a few tag layouts. An input that takes more than 5 s or 512 MiB is a
# finding, like a crash: the readers are bounded in time and memory.
#   bench/fuzz_tags.sh [SECONDS]   (default 300; JOBS=N builds with N compilers, default 2)
set -euo pipefail
source "$(dirname "$0")/fuzz_build.sh"
seconds="${1:-300}"
work="$root/bench/out/fuzz-tags"
build_fuzzer quorvane_tag_fuzzer

mkdir -p "$work/seeds" "$work/corpus" "$work/findings"
cp "$media"/*.mp3 "$work/seeds/" 2>/dev/null || true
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
    open(os.path.join(sys.argv[1], name + ".mp3"), "wb").write(data + mp3 * 2 + b"TAG" + bytes(125))
PY

log="$work/last-run.log"
found_before="$(find "$work/findings" -type f | wc -l)"
ASAN_OPTIONS=detect_leaks=1 "$build/bin/quorvane_tag_fuzzer" -max_total_time="$seconds" -timeout=5 \
  -rss_limit_mb=512 -max_len=262144 -print_final_stats=1 -artifact_prefix="$work/findings/" \
  "$work/corpus" "$work/seeds" >"$log" 2>&1 || true

executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
coverage="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
found_now="$(find "$work/findings" -type f | wc -l)"
echo "fuzzing time:     ${seconds} s"
echo "executions:       ${executions:-0} ($(( ${executions:-0} / seconds )) per second)"
echo "coverage edges:   ${coverage:-0}"
echo "new findings:     $(( found_now - found_before )) (all findings in $work/findings: $found_now)"
echo "log:              $log"
