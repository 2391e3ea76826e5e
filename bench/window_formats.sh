#!/usr/bin/env bash
# A batch of eight three-minute files started from the window (offscreen, the progress dialog
# running it) against quorvane-convert -j 2 on the same files, for each output format at its
# default settings (limit: ratio 1.1 on two cores). The window converts files side by side so
# that a format whose one file can't use every core leaves none idle.
#   bench/window_formats.sh [FORMAT...]     (default: all seven)
set -euo pipefail
source "$(dirname "$0")/common.sh"
ui_bench="$root/build/bin/quorvane-ui-bench"
[ -x "$ui_bench" ] || { echo "build first: cmake --build build --target quorvane-ui-bench" >&2; exit 1; }
formats=("$@")
[ ${#formats[@]} -gt 0 ] || formats=(wav wma mp3 ogg flac opus m4a)

sources=()
for i in 1 2 3 4 5 6 7 8; do sources+=("$(make_source 3 flac flac 0 "$i")"); done

clean() { rm -rf "$work/q" "$work/w"; mkdir -p "$work/q" "$work/w"; }
window() { printf 'QT_QPA_PLATFORM=offscreen '; command_line "$ui_bench" batch "$1" "$work/w" "${sources[@]}"; }
ours() { command_line "$convert" --config "$work/empty.ini" -j 2 -f "$1" -o "$work/q" "${sources[@]}"; }

echo "peer: quorvane-convert -j 2 on the same files"
print_header
for format in "${formats[@]}"; do
  compare "8 files to $format: window" clean "$(window "$format")" "$(ours "$format")"
done
clean
