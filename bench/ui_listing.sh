#!/usr/bin/env bash
# Times the window offscreen with its real controls: listing a folder of 10,000 media files
# (sizes and types read, rows shown; limit 1 s) and a background search through 50,000 files
# in subfolders while a 10 ms timer checks that the window keeps answering (limit 100 ms).
# The folders are made once under bench/out/ui. Exit status 1 when a limit is missed.
#   bench/ui_listing.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/bin/quorvane-ui-bench"
work="$root/bench/out/ui"
[ -x "$bench" ] || { echo "build first: scripts/test or scripts/run" >&2; exit 1; }
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
status=0
"$bench" listing "$work" 2>/dev/null || status=1
"$bench" search "$work" 2>/dev/null || status=1
exit $status
