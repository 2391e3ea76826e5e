#!/usr/bin/env bash
# Time and peak memory of converting crafted files made to be slow or large to read: tags with
# a frame walk that rescans, a genre of repeated references, many large pictures, a thousand
# FLAC picture blocks, 300 audio streams. Each row is one conversion, to the format it names;
# the bounds are 5 s and 200 MiB a file.
#   bench/hostile_files.sh
set -euo pipefail
source "$(dirname "$0")/common.sh"
hostile="$work/hostile"
mkdir -p "$hostile"
audio="$hostile/audio.mp3"
[ -f "$audio" ] || ffmpeg -nostdin -v error -y -f lavfi -i sine=f=440:d=2 -c:a libmp3lame -id3v2_version 0 \
  -write_xing 0 "$audio"

/usr/bin/python3 - "$hostile" "$audio" <<'PY'
import os, struct, sys
folder, audio = sys.argv[1], open(sys.argv[2], "rb").read()
def synchsafe(n):
    return bytes([(n >> 21) & 127, (n >> 14) & 127, (n >> 7) & 127, n & 127])
def tag(body, version=4):
    return b"ID3" + bytes([version, 0, 0]) + synchsafe(len(body)) + body
def frame(fid, data, version=3):
    size = synchsafe(len(data)) if version == 4 else struct.pack(">I", len(data))
    return fid.encode() + size + b"\0\0" + data
def write(name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
# Frames of zeros: a walk that looks for the padding at every position reads the tag again.
zeros = 200
write("zero_frames.mp3", tag(b"".join(b"AAAA" + synchsafe(zeros) + b"\0" * zeros for _ in range(870000 // (zeros + 8)))) + audio)
write("genre_references.mp3", tag(frame("TCON", b"\0" + b"(17)" * 100000), 3) + audio)
picture = b"\x89PNG\r\n\x1a\n" + bytes(int(15.9 * 1024 * 1024))
apic = lambda i: frame("APIC", b"\0image/png\0" + bytes([3]) + b"p%d\0" % i + picture)
write("twelve_pictures.mp3", tag(b"".join(apic(i) for i in range(12)), 3) + audio)
write("thousand_pictures.mp3", tag(b"".join(frame("APIC", b"\0image/png\0\3p%d\0" % i + picture[:2048]) for i in range(1000)), 3) + audio)
PY
blocks="$hostile/thousand_blocks.flac"
if [ ! -f "$blocks" ]; then
  ffmpeg -nostdin -v error -y -f lavfi -i sine=f=440:d=2 -c:a flac "$blocks"
  /usr/bin/python3 - "$blocks" <<'PY'
import sys
from mutagen.flac import FLAC, Picture
f = FLAC(sys.argv[1])
for i in range(1000):
    p = Picture()
    p.type, p.mime, p.desc, p.data = 3, "image/png", "p%d" % i, b"\x89PNG\r\n\x1a\n" + bytes(2040)
    f.add_picture(p)
f.save()
PY
fi
tracks="$hostile/tracks_300.mkv"
if [ ! -f "$tracks" ]; then
  maps=()
  for _ in $(seq 300); do maps+=(-map 0:a); done
  ffmpeg -nostdin -v error -y -f lavfi -i sine=f=440:d=2 "${maps[@]}" -c:a libmp3lame -b:a 64k -ac 2 "$tracks"
fi

# A file may fail (the exit status says so); its time and memory count all the same.
# cpu_seconds (user and system time) tells the work apart from a busy machine's waiting.
printf '%-32s %8s %12s %10s %6s\n' file seconds cpu_seconds peak_MiB status
stats="$(mktemp)"
for row in zero_frames.mp3:mp3 genre_references.mp3:mp3 twelve_pictures.mp3:mp3 twelve_pictures.mp3:flac \
  thousand_pictures.mp3:mp3 thousand_blocks.flac:mp3 thousand_blocks.flac:flac tracks_300.mkv:flac; do
  file="${row%:*}" format="${row##*:}" status=0
  rm -rf "$hostile/out"
  mkdir -p "$hostile/out"
  /usr/bin/time -f "%e %M %U %S" -o "$stats" "$convert" --config "$work/empty.ini" -f "$format" --on-exists overwrite \
    -o "$hostile/out" "$hostile/$file" >/dev/null 2>&1 || status=$?
  read -r seconds kilobytes user system < <(tail -n 1 "$stats")
  cpu="$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')"
  printf '%-32s %8s %12s %10d %6s\n' "$file -> $format" "$seconds" "$cpu" $(( kilobytes / 1024 )) "$status"
done
rm -f "$stats"
