#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "CommandLineTest.h"
#include "support/BackgroundProcess.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::Contains;
using test::RunProcess;

// What a conversion may take at most; the sanitizers' own bookkeeping takes a few hundred
// megabytes more.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryBoundKilobytes = 768 * 1024;
#else
constexpr long kMemoryBoundKilobytes = 200 * 1024;
#endif

void RunOrFail(const std::vector<std::string>& arguments) {
  const auto r = RunProcess(arguments);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
}

// Files made to take much memory to read: each converts, and no conversion takes more than the
// bound.
class HostileSource : public test::CommandLineTest {
 protected:
  test::ProcessResult ConvertTo(const std::string& format, const std::string& source) {
    return Convert({"-f", format, "-v", "-o", Folder("out"), source});
  }
  // Mutagen's count of the pictures in a file's tags (the ffmpeg command line stops at a
  // thousand), and its length in seconds.
  static std::pair<int, double> PicturesAndSeconds(const std::string& path) {
    const auto r = RunProcess({"/usr/bin/python3", "-c", R"(
import sys, mutagen
f = mutagen.File(sys.argv[1])
pictures = getattr(f, "pictures", None)
count = len(pictures) if pictures is not None else len(f.tags.getall("APIC")) if f.tags else 0
print(count, f.info.length)
)",
                               path});
    if (r.exitCode != 0) return {-1, 0};
    std::istringstream words(r.output);
    std::pair<int, double> facts;
    words >> facts.first >> facts.second;
    return facts;
  }
};

// Six pictures just under 16 MiB in an ID3v2.3 tag: one is carried, the others are passed over
// without being read (each read whole took the tag's size several times over).
TEST_F(HostileSource, PicturesPastWhatIsCarriedAreNotReadWhole) {
  const auto source = dir.File("pictures.mp3");
  RunOrFail({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", "libmp3lame", "-id3v2_version",
             "0", dir.File("audio.mp3")});
  RunOrFail({"/usr/bin/python3", "-c", R"(
import struct, sys
picture = b"\x89PNG\r\n\x1a\n" + bytes(int(15.9 * 1024 * 1024))
def frame(i):
    data = b"\0image/png\0\3p%d\0" % i + picture
    return b"APIC" + struct.pack(">I", len(data)) + b"\0\0" + data
body = b"".join(frame(i) for i in range(6))
size = bytes((len(body) >> shift) & 127 for shift in (21, 14, 7, 0))
audio = open(sys.argv[2], "rb").read()
open(sys.argv[1], "wb").write(b"ID3\3\0\0" + size + body + audio)
)",
             source, dir.File("audio.mp3")});
  for (const std::string format : {"mp3", "flac"}) {
    const auto r = ConvertTo(format, source);
    EXPECT_EQ(r.exitCode, 0) << format << ": " << r.errors;
    EXPECT_LT(r.peakKilobytes, kMemoryBoundKilobytes) << format;
    EXPECT_TRUE(Contains(r.errors + r.output,
                         "Picture \"p5\" (image/png, 16672366 bytes) left out: the pictures carried into an output "
                         "take at most 16 MiB."))
        << r.output << r.errors;
    EXPECT_EQ(PicturesAndSeconds(dir.File("out/pictures." + format)).first, 1) << format;
  }
}

// libavformat makes a stream of each picture block and stopped at a thousand streams ("Cannot
// allocate memory").
TEST_F(HostileSource, AThousandPictureBlocksConvertWithTheirPictures) {
  const auto source = dir.File("blocks.flac");
  RunOrFail({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", "flac", source});
  RunOrFail({"/usr/bin/python3", "-c", R"(
import sys
from mutagen.flac import FLAC, Picture
f = FLAC(sys.argv[1])
for i in range(1000):
    p = Picture()
    p.type, p.mime, p.desc, p.data = 3, "image/png", "p%d" % i, b"\x89PNG\r\n\x1a\n" + bytes(1024)
    f.add_picture(p)
f.save()
)",
             source});
  for (const std::string format : {"flac", "mp3", "wav"}) {
    const auto r = ConvertTo(format, source);
    EXPECT_EQ(r.exitCode, 0) << format << ": " << r.output << r.errors;
    EXPECT_LT(r.peakKilobytes, kMemoryBoundKilobytes) << format;
    const auto [pictures, seconds] = PicturesAndSeconds(dir.File("out/blocks." + format));
    EXPECT_NEAR(seconds, 1.0, 0.1) << format;
    EXPECT_EQ(pictures, format == "wav" ? 0 : 1000) << format;
  }
}

// A source of another format whose pictures reach past what is carried, as built by mutagen: a
// picture is "name:MiB" (15.9 MiB is just under what is carried).
struct PictureSourceCase {
  const char* name;
  const char* extension;
  const char* codec;
  std::vector<std::string> pictures;
  std::vector<std::string> carried;  // the names an output carries, in order
  // MP4: the item list moved from moov/udta/meta to moov/meta, where libavformat reads covers
  // and the tag library does not.
  bool listInMovieMeta = false;
};

void PrintTo(const PictureSourceCase& c, std::ostream* os) { *os << c.name; }

// Each image holds its picture's name behind its signature, so an output's pictures tell which
// they are even from a source that keeps no descriptions (an APE tag's items, MP4 covers).
const char* const kAddPictures = R"PY(
import base64, struct, sys
sys.path.insert(0, sys.argv[1])
import mutagen
from mutagen.apev2 import APEValue, APEv2File, BINARY
from mutagen.asf import ASF, ASFByteArrayAttribute
from mutagen.flac import Picture
from mutagen.mp4 import MP4, MP4Cover
from mutagen.ogg import OggFileType
from ogg_comments import rewrite_comment_packet
from ogg_flac import comment_block, picture_block, rewrite_metadata_blocks
path = sys.argv[2]
# An ADTS stream keeps its tags in an APE tag at its end.
f = APEv2File(path) if path.endswith(".aac") else mutagen.File(path)
if f.tags is None:
    f.add_tags()
mp4, asf, ogg, oga = isinstance(f, MP4), isinstance(f, ASF), isinstance(f, OggFileType), path.endswith(".oga")
f["\xa9nam" if mp4 else "Title" if asf else "TITLE"] = "After the pictures"
comments, blocks = [b"TITLE=After the pictures"], [comment_block([("TITLE", "After the pictures")])]
def wm_picture(name, image):
    text = lambda s: s.encode("utf-16-le") + b"\0\0"
    return ASFByteArrayAttribute(bytes([3]) + struct.pack("<I", len(image)) + text("image/png") + text(name) + image)
for spec in sys.argv[3:]:
    name, mib = spec.split(":")
    image = b"\x89PNG\r\n\x1a\n" + name.encode() + bytes(int(float(mib) * 1024 * 1024))
    p = Picture()
    p.type, p.mime, p.desc, p.data = 3, "image/png", name, image
    if mp4:
        f["covr"] = f.get("covr", []) + [MP4Cover(image, MP4Cover.FORMAT_PNG)]
    elif asf:
        f["WM/Picture"] = (f["WM/Picture"] if "WM/Picture" in f else []) + [wm_picture(name, image)]
    elif oga:
        blocks.append(picture_block(name, image))
    elif ogg:
        comments.append(b"METADATA_BLOCK_PICTURE=" + base64.b64encode(p.write()))
    elif hasattr(f, "add_picture"):
        f.add_picture(p)
    else:
        f["Cover Art (%s)" % name] = APEValue(name.encode() + b".png\0" + image, BINARY)
if oga:
    rewrite_metadata_blocks(path, blocks)
elif ogg:
    rewrite_comment_packet(path, comments)
else:
    f.save()
)PY";

// The names of the pictures an output's tags carry, in order, one a line.
const char* const kPictureNames = R"(
import sys, mutagen
f = mutagen.File(sys.argv[1])
pictures = f.pictures if hasattr(f, "pictures") else f.tags.getall("APIC") if f.tags else []
sys.stdout.write("".join(p.data[8:].split(b"\0")[0].decode() + "\n" for p in pictures))
)";

// Turns the header of moov/udta into that of an empty `free` box, so that its `meta` box is the
// movie's own; no offset moves.
const char* const kMoveListToMovieMeta = R"PY(
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
def boxes(start, end):
    while start < end:
        size, kind = struct.unpack(">I4s", data[start:start + 8])
        yield start, size, kind
        start += size
movie = next((at, size) for at, size, kind in boxes(0, len(data)) if kind == b"moov")
user = next(at for at, size, kind in boxes(movie[0] + 8, sum(movie)) if kind == b"udta")
data[user:user + 8] = struct.pack(">I4s", 8, b"free")
open(path, "wb").write(data)
)PY";

class HostilePictureSource : public HostileSource, public testing::WithParamInterface<PictureSourceCase> {};

// Pictures past the 16 MiB carried are passed over without being read whole (each was read,
// and libavformat kept each one as a stream besides).
TEST_P(HostilePictureSource, CarriesThePicturesThatFitInBoundedMemory) {
  const auto& c = GetParam();
  const auto source = dir.File(std::string("pictures.") + c.extension);
  RunOrFail({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", c.codec, source});
  std::vector<std::string> add{"/usr/bin/python3", "-c", kAddPictures, test::FixturesFolder(), source};
  add.insert(add.end(), c.pictures.begin(), c.pictures.end());
  RunOrFail(add);
  if (c.listInMovieMeta) RunOrFail({"/usr/bin/python3", "-c", kMoveListToMovieMeta, source});
  std::string carried;
  for (const auto& name : c.carried) carried += name + "\n";
  for (const std::string format : {"mp3", "flac"}) {
    const auto r = ConvertTo(format, source);
    EXPECT_EQ(r.exitCode, 0) << format << ": " << r.output << r.errors;
    EXPECT_LT(r.peakKilobytes, kMemoryBoundKilobytes) << format;
    const auto names = RunProcess({"/usr/bin/python3", "-c", kPictureNames, dir.File("out/pictures." + format)});
    EXPECT_EQ(names.output, carried) << format << ": " << names.errors;
  }
}

// Eight pictures of which one is carried; and a small one carried behind two large, of which
// the first is carried.
const std::vector<std::string> kEightLarge = {"p0:15.9", "p1:15.9", "p2:15.9", "p3:15.9",
                                              "p4:15.9", "p5:15.9", "p6:15.9", "p7:15.9"};
const std::vector<std::string> kSmallAfterLarge = {"big:15.9", "bigger:15.9", "small:0.05"};

INSTANTIATE_TEST_SUITE_P(
    Layouts, HostilePictureSource,
    testing::Values(
        PictureSourceCase{"FlacEightLarge", "flac", "flac", kEightLarge, {"p0"}},
        PictureSourceCase{"FlacSmallAfterLarge", "flac", "flac", kSmallAfterLarge,
                          {"big", "small"}},
        // An APE tag's pictures are carried in their names' order.
        PictureSourceCase{"WavPackEightLarge", "wv", "wavpack", kEightLarge, {"p0"}},
        PictureSourceCase{"WavPackSmallAfterLarge", "wv", "wavpack", kSmallAfterLarge,
                          {"big", "small"}},
        // MP4 covers are carried in file order.
        PictureSourceCase{"M4aEightLarge", "m4a", "aac", kEightLarge, {"p0"}},
        PictureSourceCase{"M4aSmallAfterLarge", "m4a", "aac", kSmallAfterLarge,
                          {"big", "small"}},
        // Covers only libavformat reads, as it would carry them.
        PictureSourceCase{"M4aEightLargeInTheMoviesMeta", "m4a", "aac", kEightLarge,
                          {"p0"}, true},
        // A file the tag library does not read, with an APE tag.
        PictureSourceCase{"AdtsEightLarge", "aac", "aac", kEightLarge, {"p0"}},
        PictureSourceCase{"WmaEightLarge", "wma", "wmav2", kEightLarge, {"p0"}},
        // The small picture is kept in the Extended Content Description object, behind the
        // Header Extension object that holds the large ones.
        PictureSourceCase{"WmaSmallAfterLarge", "wma", "wmav2", {"small:0.05", "big:15.9", "bigger:15.9"},
                          {"big", "small"}},
        // Vorbis and Opus comments are carried in file order.
        PictureSourceCase{"OggEightLarge", "ogg", "libvorbis", kEightLarge, {"p0"}},
        PictureSourceCase{"OggSmallAfterLarge", "ogg", "libvorbis", kSmallAfterLarge,
                          {"big", "small"}},
        PictureSourceCase{"OpusEightLarge", "opus", "libopus", kEightLarge, {"p0"}},
        PictureSourceCase{"OpusSmallAfterLarge", "opus", "libopus", kSmallAfterLarge,
                          {"big", "small"}},
        // Ogg FLAC picture blocks are carried in file order, as native FLAC's.
        PictureSourceCase{"OgaEightLarge", "oga", "flac", kEightLarge, {"p0"}},
        PictureSourceCase{"OgaSmallAfterLarge", "oga", "flac", kSmallAfterLarge, {"big", "small"}}),
    [](const auto& p) { return std::string(p.param.name); });

// An Ogg FLAC stream shown without its picture blocks decodes as it did with none: its outputs'
// samples are those of the same stream without pictures, and its title is read all the same.
TEST_F(HostileSource, OggFlacPictureBlocksLeaveTheAudioAsItWas) {
  const auto plain = dir.File("plain.oga"), pictures = dir.File("pictures.oga");
  RunOrFail({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=2", "-ac", "2", "-c:a", "flac", plain});
  fs::copy_file(plain, pictures);
  const char* const kRewriteBlocks = R"PY(
import sys
sys.path.insert(0, sys.argv[1])
from ogg_flac import PADDING, comment_block, picture_block, rewrite_metadata_blocks
path, pictures = sys.argv[2], sys.argv[3] == "1"
image = b"\x89PNG\r\n\x1a\n" + bytes(int(15.9 * 1024 * 1024))
blocks = [picture_block("p%d" % i, image) for i in range(3)] if pictures else []
rewrite_metadata_blocks(path, blocks[:2] + [comment_block([("TITLE", "A title")]), (PADDING, bytes(64))] + blocks[2:])
)PY";
  RunOrFail({"/usr/bin/python3", "-c", kRewriteBlocks, test::FixturesFolder(), plain, "0"});
  RunOrFail({"/usr/bin/python3", "-c", kRewriteBlocks, test::FixturesFolder(), pictures, "1"});
  for (const auto& source : {plain, pictures}) {
    for (const std::string format : {"wav", "flac"}) {
      const auto r = ConvertTo(format, source);
      EXPECT_EQ(r.exitCode, 0) << format << ": " << r.output << r.errors;
      EXPECT_LT(r.peakKilobytes, kMemoryBoundKilobytes) << format;
    }
  }
  EXPECT_EQ(test::ReadFileBytes(dir.File("out/pictures.wav")), test::ReadFileBytes(dir.File("out/plain.wav")));
  EXPECT_EQ(test::DecodeWithFfmpeg(dir.File("out/pictures.flac")), test::DecodeWithFfmpeg(dir.File("out/plain.flac")));
  const auto title = RunProcess({"/usr/bin/python3", "-c",
                                 "import sys, mutagen; print(mutagen.File(sys.argv[1])['title'][0])",
                                 dir.File("out/pictures.flac")});
  EXPECT_EQ(title.output, "A title\n") << title.errors;
  EXPECT_EQ(PicturesAndSeconds(dir.File("out/pictures.flac")).first, 1);
}

// Every audio stream of a source of many gets its output, named as ever, while the encoders
// open at once stay few: all at once took about 7 MiB a stream.
TEST_F(HostileSource, ManyAudioStreamsConvertInBoundedMemory) {
  constexpr int kStreams = 40;
  const auto source = dir.File("tracks.mkv");
  std::vector<std::string> make{"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=1"};
  for (int i = 0; i < kStreams; ++i) make.insert(make.end(), {"-map", "0:a"});
  make.insert(make.end(), {"-c:a", "libmp3lame", "-b:a", "64k", "-ac", "2", source});
  RunOrFail(make);
  const auto r = ConvertTo("flac", source);
  EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
  EXPECT_LT(r.peakKilobytes, kMemoryBoundKilobytes);
  EXPECT_TRUE(Contains(r.output, "Completed:1, Failed:0")) << r.output;
  for (int stream = 1; stream <= kStreams; ++stream) {
    const auto name = stream == 1 ? std::string("tracks.flac") : "tracks(" + std::to_string(stream) + ").flac";
    EXPECT_NEAR(test::ReadAudioFacts(dir.File("out/" + name)).samples, 44100, 1152) << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("out")), fs::directory_iterator()), kStreams);
}

}  // namespace
}  // namespace quorvane
