#!/usr/bin/env bash
# Fuzzes the conversion for a given time: a libFuzzer build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) renders and converts mutated media files to WAV and MP3, seeded
# with the generated test media. Prints the executions, the coverage reached and the findings.
#   bench/fuzz.sh [SECONDS]   (default 300; JOBS=N builds with N compilers, default 2;
#                              MAX_LEN=BYTES bounds an input, default 65536)
set -euo pipefail
source "$(dirname "$0")/fuzz_build.sh"
seconds="${1:-300}"
work="$root/bench/out/fuzz"
build_fuzzer quorvane_convert_fuzzer

# The first byte of an input picks the source's extension (this list's order, as in
# fuzz/ConvertFuzzer.cpp) and, with its top bit, MP3 instead of WAV output.
extensions=(wav mp3 wma wmv asf rm ra avi mpg mov mkv mp4 ogg flac)
mkdir -p "$work/seeds" "$work/corpus" "$work/findings"
for file in "$media"/*; do
  extension="${file##*.}"
  for i in "${!extensions[@]}"; do
    [ "${extensions[$i]}" = "$extension" ] || continue
    for output in 0 128; do
      seed="$work/seeds/$(basename "$file").$output"
      [ -f "$seed" ] && continue
      printf "\\x$(printf %02x $((i + output)))" > "$seed"
      cat "$file" >> "$seed"
    done
  done
done

# Inputs are cut to MAX_LEN bytes: the parsers' paths lie in the first kilobytes, and small
# inputs convert many times faster than whole seeds.
log="$work/last-run.log"
found_before="$(find "$work/findings" -type f | wc -l)"
# XDG_STATE_HOME under /dev/null: the MP3 encoder's trace can't be created and is dropped,
# instead of growing by four lines an input.
XDG_STATE_HOME=/dev/null/state ASAN_OPTIONS=detect_leaks=1 \
  "$build/bin/quorvane_convert_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -max_len="${MAX_LEN:-65536}" \
  -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" "$work/seeds" >"$log" 2>&1 || true

executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
coverage="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
found_now="$(find "$work/findings" -type f | wc -l)"
echo "fuzzing time:     ${seconds} s"
echo "executions:       ${executions:-0} ($(( ${executions:-0} / seconds )) per second)"
echo "coverage edges:   ${coverage:-0}"
echo "corpus inputs:    $(find "$work/corpus" -type f | wc -l)"
echo "new findings:     $(( found_now - found_before )) (all findings in $work/findings: $found_now)"
echo "log:              $log"
