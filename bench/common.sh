# Shared by the benchmarks: sources, measurement and the side-by-side comparison.
# shellcheck shell=bash
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
convert="$root/build/bin/quorvane-convert"
work="$root/bench/out"
runs="${RUNS:-3}"
[ -x "$convert" ] || { echo "build first: scripts/test or scripts/run" >&2; exit 1; }
mkdir -p "$work"
: > "$work/empty.ini"  # the benchmarks never depend on stored options

# A stereo 44.1 kHz source of pink noise and a tone: make_source MINUTES EXT CODEC BITRATE [SEED]
make_source() {
  local file="$work/source_${1}min${5:+_$5}.$2"
  if [ ! -f "$file" ]; then
    ffmpeg -nostdin -v error -y -f lavfi -i "anoisesrc=d=$(( $1 * 60 )):c=pink:r=44100:a=0.3:seed=${5:-1}" \
      -f lavfi -i "sine=f=$(( 440 + ${5:-0} * 50 )):d=$(( $1 * 60 )):r=44100" -filter_complex amerge=inputs=2 \
      -ac 2 -c:a "$3" -b:a "$4" "$file"
  fi
  echo "$file"
}

# Prints "seconds kilobytes cpu_seconds" (wall time, peak memory, user + system time of the
# command and every process it waited for) of one command.
measure() {
  local stats
  stats="$(mktemp)"
  /usr/bin/time -f "%e %M %U %S" -o "$stats" "$@" >/dev/null 2>&1
  awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$stats"
  rm -f "$stats"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The peer is the command line compared against (ffmpeg, lame, or as the row says).
print_header() {
  printf "%-26s %10s %8s %6s %12s %8s %9s %12s %8s\n" case quorvane_s peer_s ratio quorvane_cpu peer_cpu cpu_ratio \
    quorvane_MiB peer_MiB
}

# A command line for compare, each word quoted for the shell that runs it.
command_line() { printf '%q ' "$@"; }

# compare LABEL CLEAN OURS THEIRS: runs the command lines OURS and THEIRS in turn RUNS times,
# the function CLEAN before each pair, and prints the medians of wall time and of CPU time
# (user + system) with their ratios, and both peak memories.
compare() {
  local label="$1" clean="$2" ours="$3" theirs="$4" s k c
  local q=() f=() qm=() fm=() qc=() fc=()
  for _ in $(seq "$runs"); do
    "$clean"
    read -r s k c < <(measure bash -c "$ours"); q+=("$s"); qm+=("$k"); qc+=("$c")
    read -r s k c < <(measure bash -c "$theirs"); f+=("$s"); fm+=("$k"); fc+=("$c")
  done
  local qs fs qk fk qcs fcs
  qs="$(printf '%s\n' "${q[@]}" | median)"; fs="$(printf '%s\n' "${f[@]}" | median)"
  qk="$(printf '%s\n' "${qm[@]}" | median)"; fk="$(printf '%s\n' "${fm[@]}" | median)"
  qcs="$(printf '%s\n' "${qc[@]}" | median)"; fcs="$(printf '%s\n' "${fc[@]}" | median)"
  printf "%-26s %10s %8s %6.3f %12s %8s %9.3f %12.1f %8.1f\n" "$label" "$qs" "$fs" "$(echo "$qs / $fs" | bc -l)" \
    "$qcs" "$fcs" "$(echo "$qcs / $fcs" | bc -l)" "$(echo "$qk / 1024" | bc -l)" "$(echo "$fk / 1024" | bc -l)"
}
