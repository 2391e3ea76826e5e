#!/usr/bin/env bash
# Time and peak memory of converting crafted files made to be slow or large to read: tags with
# a frame walk that rescans, a genre of repeated references, many large pictures (ID3v2, FLAC
# picture blocks native and in Ogg, Vorbis and Opus comments, MP4 covers, Windows Media and APE
# tags), a thousand FLAC picture blocks, 300 audio streams. Each row is one conversion, to the
# format it names; the bounds are 5 s and 200 MiB a file. A word given runs only the rows whose name holds it
# (and makes only the twelve-picture sources they take).
#   bench/hostile_files.sh [twelve_pictures.wv]
set -euo pipefail
source "$(dirname "$0")/common.sh"
only="${1:-}"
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
# Twelve pictures of 15.9 MiB in the tags of each other format that keeps pictures: FLAC
# picture blocks (native and in Ogg), Vorbis comments' METADATA_BLOCK_PICTURE (Vorbis, Opus),
# MP4 cover atoms, Windows Media WM/Picture attributes and an APE tag's cover items (WavPack).
for pair in flac:flac oga:flac ogg:libvorbis opus:libopus m4a:aac wma:wmav2 wv:wavpack; do
  extension="${pair%%:*}" codec="${pair##*:}" file="$hostile/twelve_pictures.${pair%%:*}"
  [ -f "$file" ] && continue
  [[ "$file" == *"$only"* ]] || continue
  ffmpeg -nostdin -v error -y -f lavfi -i sine=f=440:d=2 -c:a "$codec" "$file.tmp.$extension"
  PYTHONPATH="$root/tests/fixtures" /usr/bin/python3 - "$file.tmp.$extension" <<'PY'
import base64, struct, sys
import mutagen
from mutagen.apev2 import APEv2, APEValue, BINARY
from mutagen.asf import ASF, ASFByteArrayAttribute
from mutagen.flac import Picture
from mutagen.mp4 import MP4, MP4Cover
from ogg_comments import rewrite_comment_packet
from ogg_flac import comment_block, rewrite_metadata_blocks
path = sys.argv[1]
data = b"\x89PNG\r\n\x1a\n" + bytes(int(15.9 * 1024 * 1024))
def picture(i):
    p = Picture()
    p.type, p.mime, p.desc, p.data = 3, "image/png", "p%d" % i, data
    return p
if path.endswith(".flac"):
    f = mutagen.File(path)
    for i in range(12):
        f.add_picture(picture(i))
    f.save()
elif path.endswith(".oga"):
    blocks = [(6, picture(i).write()) for i in range(12)]
    rewrite_metadata_blocks(path, [comment_block([("TITLE", "Twelve pictures")])] + blocks)
elif path.endswith((".ogg", ".opus")):
    rewrite_comment_packet(path, [b"METADATA_BLOCK_PICTURE=" + base64.b64encode(picture(i).write()) for i in range(12)])
elif path.endswith(".m4a"):
    f = MP4(path)
    f["covr"] = [MP4Cover(data, MP4Cover.FORMAT_PNG) for _ in range(12)]
    f.save()
elif path.endswith(".wma"):
    f = ASF(path)
    def wm_picture(i):
        text = lambda s: s.encode("utf-16-le") + b"\0\0"
        return ASFByteArrayAttribute(bytes([3]) + struct.pack("<I", len(data)) + text("image/png") + text("p%d" % i) + data)
    f["WM/Picture"] = [wm_picture(i) for i in range(12)]
    f.save()
else:
    f = APEv2()
    for i in range(12):
        f["Cover Art (p%d)" % i] = APEValue(b"p%d.png\0" % i + data, BINARY)
    f.save(path)
PY
  mv "$file.tmp.$extension" "$file"
done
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
  thousand_pictures.mp3:mp3 thousand_blocks.flac:mp3 thousand_blocks.flac:flac twelve_pictures.flac:mp3 \
  twelve_pictures.oga:mp3 twelve_pictures.ogg:mp3 twelve_pictures.opus:mp3 twelve_pictures.m4a:mp3 twelve_pictures.wma:mp3 \
  twelve_pictures.wv:mp3 tracks_300.mkv:flac; do
  [[ "$row" == *"$only"* ]] || continue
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
