// The pictures of an ID3v2 tag, of FLAC picture blocks (native or in Ogg), of an APE tag, of an
// MP4 file's covers, of a Windows Media file's attributes or of Ogg Vorbis and Opus comments that
// no output could carry are passed over without reading them whole; the rest are read as ever.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TagTestSupport.h"
#include "writers/MetadataTransfer.h"

namespace quorvane {
namespace {

using test::kPython;

constexpr int kMiB = 1024 * 1024;
// Past the 16 MiB carried on its own, yet within a version 2.2 frame's 24-bit size.
constexpr int kAloneTooLarge = 16777200;

// One picture of a layout: MIME type (or v2.2 image format), description and data size.
struct LaidOutPicture {
  std::string mimeType;
  std::string description;
  int bytes;
};

// What is read of a picture: its data (read), or only its size (passed over).
struct ReadPicture {
  std::string mimeType;
  std::string description;
  bool read;
  std::uint64_t bytes;
};

// The source's title, written after its pictures, is read, and its pictures are listed as
// `expected`: those read with their data, the others by their size alone.
void ExpectReadAsLaidOut(const std::string& source, const std::vector<ReadPicture>& expected) {
  const auto metadata = ReadSourceMetadata(SourceByName(source));
  ASSERT_TRUE(metadata.tags);
  EXPECT_EQ(metadata.tags->title, "After the pictures");
  ASSERT_EQ(metadata.pictures.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& picture = metadata.pictures[i];
    EXPECT_EQ(picture.mimeType, expected[i].mimeType) << i;
    EXPECT_EQ(picture.description, expected[i].description) << i;
    EXPECT_EQ(picture.type, 3) << i;
    EXPECT_EQ(picture.data.size(), expected[i].read ? expected[i].bytes : 0) << i;
    EXPECT_EQ(picture.unreadBytes, expected[i].read ? 0 : expected[i].bytes) << i;
  }
}

struct PassOverCase {
  const char* name;
  int version;              // 2, 3 or 4; version 4 with a footer and sync-safe frame sizes
  bool utf16;               // descriptions in UTF-16 with a byte-order mark
  std::vector<LaidOutPicture> pictures;
  std::vector<ReadPicture> expected;  // read pictures in tag order, then those passed over
};

void PrintTo(const PassOverCase& c, std::ostream* os) { *os << c.name; }

// Writes an MP3 with one ID3v2 tag of the pictures, then a title frame, then 64 bytes of
// padding, before one second of audio.
const char* const kWriteTag = R"(
import struct, sys
out, audio, version, utf16 = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "1"
def synchsafe(n):
    return bytes((n >> s) & 127 for s in (21, 14, 7, 0))
def frame(fid, data):
    if version == 2:
        return fid.encode() + struct.pack(">I", len(data))[1:] + data
    size = synchsafe(len(data)) if version == 4 else struct.pack(">I", len(data))
    return fid.encode() + size + b"\0\0" + data
def text(s):
    return (b"\1" + s.encode("utf-16")) if utf16 else (b"\0" + s.encode("latin-1"))
def terminated(s):
    return text(s) + (b"\0\0" if utf16 else b"\0")
frames = b""
for spec in sys.argv[5:]:
    mime, description, size = spec.split("|")
    data = b"\x89PNG\r\n\x1a\n" + bytes(int(size) - 8)
    if version == 2:
        frames += frame("PIC", terminated(description)[:1] + mime.encode() + b"\3" + terminated(description)[1:] + data)
    else:
        frames += frame("APIC", terminated(description)[:1] + mime.encode() + b"\0\3" + terminated(description)[1:] + data)
frames += frame("TT2" if version == 2 else "TIT2", text("After the pictures"))
body = frames + bytes(64)
flags = 0x10 if version == 4 else 0
tag = b"ID3" + bytes([version, 0, flags]) + synchsafe(len(body)) + body
if version == 4:
    tag += b"3DI" + bytes([version, 0, flags]) + synchsafe(len(body))
open(out, "wb").write(tag + open(audio, "rb").read())
)";

class PicturePassOver : public testing::TestWithParam<PassOverCase> {};

TEST_P(PicturePassOver, PicturesNoOutputCarriesAreReadOnlyForTheirFields) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto audio = dir.File("audio.mp3");
  test::Ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", "libmp3lame", "-id3v2_version", "0", audio});
  const auto source = dir.File("source.mp3");
  std::vector<std::string> write{kPython, "-c", kWriteTag, source, audio, std::to_string(c.version),
                                 c.utf16 ? "1" : "0"};
  for (const auto& picture : c.pictures) {
    write.push_back(picture.mimeType + "|" + picture.description + "|" + std::to_string(picture.bytes));
  }
  test::RunOrFail(write);

  ExpectReadAsLaidOut(source, c.expected);
}

const std::string kGross = "gro\xC3\x9F";

INSTANTIATE_TEST_SUITE_P(
    Layouts, PicturePassOver,
    testing::Values(
        PassOverCase{"SecondPastTheBound",
                     3,
                     false,
                     {{"image/png", "a", 10 * kMiB}, {"image/png", "b", 10 * kMiB}},
                     {{"image/png", "a", true, 10 * kMiB}, {"image/png", "b", false, 10 * kMiB}}},
        // An MP4 output leaves the TIFF out, so the PNG after it still fits there.
        PassOverCase{"OneForMp4OutputsAlone",
                     3,
                     false,
                     {{"image/tiff", "t", 10 * kMiB}, {"image/png", "p", 10 * kMiB}, {"image/png", "q", 10 * kMiB}},
                     {{"image/tiff", "t", true, 10 * kMiB},
                      {"image/png", "p", true, 10 * kMiB},
                      {"image/png", "q", false, 10 * kMiB}}},
        PassOverCase{"Version4WithFooterAndUtf16",
                     4,
                     true,
                     {{"image/png", "klein", 1024}, {"image/png", kGross, 17 * kMiB}},
                     {{"image/png", "klein", true, 1024}, {"image/png", kGross, false, 17 * kMiB}}},
        PassOverCase{"Version2ImageFormat",
                     2,
                     false,
                     {{"JPG", "big", kAloneTooLarge}, {"PNG", "small", 2048}},
                     {{"image/png", "small", true, 2048}, {"image/jpeg", "big", false, kAloneTooLarge}}}),
    [](const auto& p) { return std::string(p.param.name); });

struct FlacPassOverCase {
  const char* name;
  std::vector<LaidOutPicture> pictures;  // a negative size makes a block whose data runs past its end
  std::vector<ReadPicture> expected;     // in file order
};

void PrintTo(const FlacPassOverCase& c, std::ostream* os) { *os << c.name; }

// Writes a FLAC of the audio's stream information, the picture blocks, then a Vorbis comment
// block with a title, before the audio's frames.
const char* const kWriteFlac = R"(
import struct, sys
out, audio = sys.argv[1], open(sys.argv[2], "rb").read()
position, streaminfo = 4, None
while True:
    header, size = audio[position], int.from_bytes(audio[position + 1:position + 4], "big")
    if header & 127 == 0:
        streaminfo = audio[position + 4:position + 4 + size]
    position += 4 + size
    if header & 128:
        break
def block(kind, data, last=False):
    return bytes([kind | (128 if last else 0)]) + len(data).to_bytes(3, "big") + data
def picture(mime, description, size):
    image = b"\x89PNG\r\n\x1a\n" + bytes(abs(int(size)) - 8)
    claimed = len(image) + (1 if int(size) < 0 else 0)
    description = description.encode()
    return (struct.pack(">II", 3, len(mime)) + mime.encode() + struct.pack(">I", len(description)) + description +
            bytes(16) + struct.pack(">I", claimed) + image)
vendor, title = b"test", b"TITLE=After the pictures"
comment = struct.pack("<I", len(vendor)) + vendor + struct.pack("<II", 1, len(title)) + title
blocks = block(0, streaminfo) + b"".join(block(6, picture(*spec.split("|"))) for spec in sys.argv[3:])
open(out, "wb").write(b"fLaC" + blocks + block(4, comment, True) + audio[position:])
)";

class FlacPicturePassOver : public testing::TestWithParam<FlacPassOverCase> {};

TEST_P(FlacPicturePassOver, PictureBlocksNoOutputCarriesAreReadOnlyForTheirFields) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto audio = dir.File("audio.flac");
  test::Ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", "flac", audio});
  const auto source = dir.File("source.flac");
  std::vector<std::string> write{kPython, "-c", kWriteFlac, source, audio};
  for (const auto& picture : c.pictures) {
    write.push_back(picture.mimeType + "|" + picture.description + "|" + std::to_string(picture.bytes));
  }
  test::RunOrFail(write);

  ExpectReadAsLaidOut(source, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FlacPicturePassOver,
    testing::Values(
        FlacPassOverCase{"SecondPastTheBound",
                         {{"image/png", "a", 10 * kMiB}, {"image/png", "b", 10 * kMiB}, {"image/png", "c", 1024}},
                         {{"image/png", "a", true, 10 * kMiB},
                          {"image/png", "b", false, 10 * kMiB},
                          {"image/png", "c", true, 1024}}},
        FlacPassOverCase{"OneForMp4OutputsAlone",
                         {{"image/tiff", "t", 10 * kMiB}, {"image/png", "p", 10 * kMiB}, {"image/png", "q", 10 * kMiB}},
                         {{"image/tiff", "t", true, 10 * kMiB},
                          {"image/png", "p", true, 10 * kMiB},
                          {"image/png", "q", false, 10 * kMiB}}},
        FlacPassOverCase{"DamagedBlockLeftOut",
                         {{"image/png", "damaged", -1024}, {"image/png", kGross, 2048}},
                         {{"image/png", kGross, true, 2048}}}),
    [](const auto& p) { return std::string(p.param.name); });

struct ApePassOverCase {
  const char* name;
  const char* extension;  // of a WavPack or an MP3 that the tag ends
  bool id3v1;             // an ID3v1 tag, titled otherwise, after the APE tag
  // Each an item "Cover Art (<description>)"; a negative size makes a value with no file name
  // ended by a zero byte.
  std::vector<LaidOutPicture> pictures;
  std::vector<ReadPicture> expected;  // front covers in name order
};

void PrintTo(const ApePassOverCase& c, std::ostream* os) { *os << c.name; }

// Appends to the audio an APE tag (header and footer) of the picture items, in the order given,
// then a title item, then an ID3v1 tag when asked.
const char* const kWriteApeTag = R"PY(
import struct, sys
out, audio, id3v1 = sys.argv[1], open(sys.argv[2], "rb").read(), sys.argv[3] == "1"
signatures = {"image/png": b"\x89PNG\r\n\x1a\n", "image/tiff": b"II*\0"}
def item(key, value, binary):
    return struct.pack("<II", len(value), 2 if binary else 0) + key.encode() + b"\0" + value
items = []
for spec in sys.argv[4:]:
    mime, name, size = spec.split("|")
    if int(size) < 0:
        value = b"\xff" * -int(size)
    else:
        value = name.encode() + b".png\0" + signatures[mime] + bytes(int(size) - len(signatures[mime]))
    items.append(item("Cover Art (%s)" % name, value, True))
items.append(item("Title", b"After the pictures", False))
body = b"".join(items)
def field(flags):
    return b"APETAGEX" + struct.pack("<IIII", 2000, len(body) + 32, len(items), flags) + bytes(8)
tag = field(0xA0000000) + body + field(0x80000000)
trailer = b"TAG" + b"Before the pictures".ljust(30, b"\0") + bytes(95) if id3v1 else b""
open(out, "wb").write(audio + tag + trailer)
)PY";

class ApePicturePassOver : public testing::TestWithParam<ApePassOverCase> {};

TEST_P(ApePicturePassOver, PictureItemsNoOutputCarriesAreReadOnlyForTheirFileNames) {
  const auto& c = GetParam();
  test::TempDir dir;
  const std::string extension = c.extension;
  const auto audio = dir.File("audio." + extension);
  // Untagged: with no encoder named, ffmpeg writes no APE tag of its own to the WavPack.
  if (extension == "wv") {
    test::Ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1", "-fflags", "+bitexact", "-c:a", "wavpack", audio});
  } else {
    test::Ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", "libmp3lame", "-id3v2_version", "0", audio});
  }
  const auto source = dir.File("source." + extension);
  std::vector<std::string> write{kPython, "-c", kWriteApeTag, source, audio, c.id3v1 ? "1" : "0"};
  for (const auto& picture : c.pictures) {
    write.push_back(picture.mimeType + "|" + picture.description + "|" + std::to_string(picture.bytes));
  }
  test::RunOrFail(write);

  ExpectReadAsLaidOut(source, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ApePicturePassOver,
    testing::Values(
        ApePassOverCase{"SecondPastTheBound",
                        "wv",
                        false,
                        {{"image/png", "a", 10 * kMiB}, {"image/png", "b", 10 * kMiB}, {"image/png", "c", 1024}},
                        {{"image/png", "", true, 10 * kMiB},
                         {"image/png", "", false, 10 * kMiB},
                         {"image/png", "", true, 1024}}},
        // The budget goes by the order the pictures are carried in, not the file's.
        ApePassOverCase{"NameOrderNotFileOrder",
                        "wv",
                        true,
                        {{"image/png", "b", 10 * kMiB}, {"image/png", "a", 12 * kMiB}},
                        {{"image/png", "", true, 12 * kMiB}, {"image/png", "", false, 10 * kMiB}}},
        ApePassOverCase{"Mp3WithId3v1OneForMp4OutputsAlone",
                        "mp3",
                        true,
                        {{"image/tiff", "a", 10 * kMiB}, {"image/png", "b", 10 * kMiB}, {"image/png", "c", 10 * kMiB}},
                        {{"image/tiff", "", true, 10 * kMiB},
                         {"image/png", "", true, 10 * kMiB},
                         {"image/png", "", false, 10 * kMiB}}},
        // Of two items named alike in another case the later counts, as the tag library keeps it.
        ApePassOverCase{"NoFileNameAndRepeatedName",
                        "wv",
                        false,
                        {{"image/png", "damaged", -1024}, {"image/png", "b", 1024}, {"image/png", "B", 2048}},
                        {{"image/png", "", true, 2048}}}),
    [](const auto& p) { return std::string(p.param.name); });

struct Mp4PassOverCase {
  const char* name;
  // Each `covr` box of the item list, of `data` boxes of the type (13 JPEG, 14 PNG, 0 unnamed,
  // 1 text) and size.
  std::vector<std::vector<std::pair<int, int>>> coverBoxes;
  std::vector<ReadPicture> expected;  // in file order
};

void PrintTo(const Mp4PassOverCase& c, std::ostream* os) { *os << c.name; }

// Tags the M4A with the covers, then a title, as mutagen writes them; a "/" between covers
// starts another `covr` box, its header taken from the padding behind the item list so that
// nothing outside the list moves.
const char* const kWriteMp4Covers = R"PY(
import sys
from mutagen.mp4 import MP4, MP4Cover
path, specs = sys.argv[1], sys.argv[2:]
f = MP4(path)
f["covr"] = [MP4Cover(b"\x89PNG\r\n\x1a\n" + bytes(int(spec.split("|")[1]) - 8), imageformat=int(spec.split("|")[0]))
             for spec in specs if spec != "/"]
f["\xa9nam"] = "After the pictures"
f.save()
groups = [len(group.split()) for group in " ".join(specs).split("/")]
if len(groups) > 1:
    data = open(path, "rb").read()
    size = lambda at: int.from_bytes(data[at:at + 4], "big")
    moov = 0
    while data[moov + 4:moov + 8] != b"moov":
        moov += size(moov)
    ilst = data.index(b"ilst", moov) - 4
    covr = data.index(b"covr", ilst) - 4
    boxes, at = [], covr + 8
    while at < covr + size(covr):
        boxes.append(data[at:at + size(at)])
        at += size(at)
    split = b""
    for count in groups:
        body, boxes = b"".join(boxes[:count]), boxes[count:]
        split += (len(body) + 8).to_bytes(4, "big") + b"covr" + body
    grown, padding = len(split) - size(covr), ilst + size(ilst)
    assert data[padding + 4:padding + 8] == b"free"
    open(path, "wb").write(data[:ilst] + (size(ilst) + grown).to_bytes(4, "big") + data[ilst + 4:covr] + split +
                           data[covr + size(covr):padding] + (size(padding) - grown).to_bytes(4, "big") +
                           data[padding + 4:padding + size(padding) - grown] + data[padding + size(padding):])
)PY";

class Mp4PicturePassOver : public testing::TestWithParam<Mp4PassOverCase> {};

TEST_P(Mp4PicturePassOver, CoversNoOutputCarriesAreReadOnlyForTheirSizes) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto source = dir.File("source.m4a");
  test::Ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", "aac", source});
  std::vector<std::string> write{kPython, "-c", kWriteMp4Covers, source};
  for (const auto& box : c.coverBoxes) {
    if (&box != &c.coverBoxes.front()) write.push_back("/");
    for (const auto& [dataType, bytes] : box) write.push_back(std::to_string(dataType) + "|" + std::to_string(bytes));
  }
  test::RunOrFail(write);

  ExpectReadAsLaidOut(source, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Mp4PicturePassOver,
    testing::Values(
        Mp4PassOverCase{"SecondPastTheBound",
                        {{{14, 10 * kMiB}, {13, 10 * kMiB}, {14, 1024}}},
                        {{"image/png", "", true, 10 * kMiB},
                         {"image/jpeg", "", false, 10 * kMiB},
                         {"image/png", "", true, 1024}}},
        // An MP4 output leaves out an image of no named type, so the PNG after it still fits
        // there; a text value among the images is none.
        Mp4PassOverCase{"OneForMp4OutputsAloneAndTextLeftOut",
                        {{{0, 10 * kMiB}, {1, 2048}, {14, 10 * kMiB}, {14, 10 * kMiB}}},
                        {{"image/", "", true, 10 * kMiB},
                         {"image/png", "", true, 10 * kMiB},
                         {"image/png", "", false, 10 * kMiB}}},
        // The first `covr` box that holds an image counts, as the tag library takes it: one of
        // text alone holds none, and the box after the one taken is passed over.
        Mp4PassOverCase{"FirstCoverBoxWithAnImage",
                        {{{1, 2048}}, {{14, 1024}, {13, 2048}}, {{14, 4096}}},
                        {{"image/png", "", true, 1024}, {"image/jpeg", "", true, 2048}}}),
    [](const auto& p) { return std::string(p.param.name); });

struct AsfPassOverCase {
  const char* name;
  // A negative size makes a value whose data size field claims a byte more than it holds.
  std::vector<LaidOutPicture> pictures;
  bool uncountedObject;  // an object the header does not count, behind those it does
  std::vector<ReadPicture> expected;  // in the order the tag library lists them
};

void PrintTo(const AsfPassOverCase& c, std::ostream* os) { *os << c.name; }

// Tags the WMA with a title and the WM/Picture attributes as mutagen writes them: the first in
// the Extended Content Description object when it is small, the others in the Metadata Library
// object. Asked, it then puts an object of an unknown kind at the header's end, uncounted.
const char* const kWriteAsfPictures = R"PY(
import struct, sys
from mutagen.asf import ASF, ASFByteArrayAttribute
path, uncounted, specs = sys.argv[1], sys.argv[2] == "1", sys.argv[3:]
def text(s):
    return s.encode("utf-16-le") + b"\0\0"
def value(spec):
    mime, description, size = spec.split("|")
    image = b"\x89PNG\r\n\x1a\n" + bytes(abs(int(size)) - 8)
    claimed = len(image) + (1 if int(size) < 0 else 0)
    return ASFByteArrayAttribute(bytes([3]) + struct.pack("<I", claimed) + text(mime) + text(description) + image)
f = ASF(path)
f["Title"] = "After the pictures"
f["WM/Picture"] = [value(spec) for spec in specs]
f.save()
if uncounted:
    data = open(path, "rb").read()
    size = struct.unpack("<Q", data[16:24])[0]
    extra = b"\x11" * 16 + struct.pack("<Q", 32) + bytes(8)
    open(path, "wb").write(data[:16] + struct.pack("<Q", size + 32) + data[24:size] + extra + data[size:])
)PY";

class AsfPicturePassOver : public testing::TestWithParam<AsfPassOverCase> {};

TEST_P(AsfPicturePassOver, PictureAttributesNoOutputCarriesAreReadOnlyForTheirFields) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto source = dir.File("source.wma");
  test::Ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", "wmav2", source});
  std::vector<std::string> write{kPython, "-c", kWriteAsfPictures, source, c.uncountedObject ? "1" : "0"};
  for (const auto& picture : c.pictures) {
    write.push_back(picture.mimeType + "|" + picture.description + "|" + std::to_string(picture.bytes));
  }
  test::RunOrFail(write);

  ExpectReadAsLaidOut(source, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AsfPicturePassOver,
    testing::Values(
        // The small first picture is kept in the Extended Content Description object, the
        // others in the Metadata Library object inside the Header Extension object, which
        // comes first in the file: the tag library lists them in file order.
        AsfPassOverCase{"SecondPastTheBound",
                        {{"image/png", "a", 1024}, {"image/png", "b", 10 * kMiB}, {"image/png", "c", 10 * kMiB}},
                        false,
                        {{"image/png", "b", true, 10 * kMiB},
                         {"image/png", "c", false, 10 * kMiB},
                         {"image/png", "a", true, 1024}}},
        AsfPassOverCase{"OneForMp4OutputsAlone",
                        {{"image/tiff", "t", 10 * kMiB}, {"image/png", "p", 10 * kMiB}, {"image/png", "q", 10 * kMiB}},
                        false,
                        {{"image/tiff", "t", true, 10 * kMiB},
                         {"image/png", "p", true, 10 * kMiB},
                         {"image/png", "q", false, 10 * kMiB}}},
        AsfPassOverCase{"DamagedValueLeftOut",
                        {{"image/png", "damaged", -1024}, {"image/png", kGross, 2048}, {"image/png", "big", 17 * kMiB}},
                        false,
                        {{"image/png", kGross, true, 2048}, {"image/png", "big", false, 17 * kMiB}}},
        // A header not as the walk expects is read by the tag library as it is, every picture whole.
        AsfPassOverCase{"UncountedObjectReadAsItIs",
                        {{"image/png", "a", 10 * kMiB}, {"image/png", "b", 10 * kMiB}},
                        true,
                        {{"image/png", "a", true, 10 * kMiB}, {"image/png", "b", true, 10 * kMiB}}}),
    [](const auto& p) { return std::string(p.param.name); });

struct OggPassOverCase {
  const char* name;
  const char* extension;  // ogg (Vorbis) or opus
  // The Vorbis setup packet starts on the comment packet's last page and ends on the next.
  bool setupShared;
  bool damagedPage;  // the comment packet's last page fails its checksum
  std::vector<LaidOutPicture> pictures;
  std::vector<ReadPicture> expected;  // in packet order
};

void PrintTo(const OggPassOverCase& c, std::ostream* os) { *os << c.name; }

// Writes the audio's comment packet anew: the pictures, then a title.
const char* const kWriteOggComments = R"PY(
import base64, sys
sys.path.insert(0, sys.argv[1])
from mutagen.flac import Picture
from ogg_comments import rewrite_comment_packet
path, shared, damaged, specs = sys.argv[2], sys.argv[3] == "1", sys.argv[4] == "1", sys.argv[5:]
def picture(mime, description, size):
    p = Picture()
    p.type, p.mime, p.desc, p.data = 3, mime, description, b"\x89PNG\r\n\x1a\n" + bytes(int(size) - 8)
    return b"METADATA_BLOCK_PICTURE=" + base64.b64encode(p.write())
fields = [picture(*spec.split("|")) for spec in specs] + [b"TITLE=After the pictures"]
rewrite_comment_packet(path, fields, shared, damaged)
)PY";

class OggPicturePassOver : public testing::TestWithParam<OggPassOverCase> {};

TEST_P(OggPicturePassOver, PictureCommentsNoOutputCarriesAreReadOnlyForTheirFields) {
  const auto& c = GetParam();
  test::TempDir dir;
  const std::string extension = c.extension;
  const auto source = dir.File("source." + extension);
  test::Ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", extension == "opus" ? "libopus" : "libvorbis", source});
  std::vector<std::string> write{kPython, "-c", kWriteOggComments, test::FixturesFolder(), source,
                                 c.setupShared ? "1" : "0", c.damagedPage ? "1" : "0"};
  for (const auto& picture : c.pictures) {
    write.push_back(picture.mimeType + "|" + picture.description + "|" + std::to_string(picture.bytes));
  }
  test::RunOrFail(write);

  ExpectReadAsLaidOut(source, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OggPicturePassOver,
    testing::Values(
        OggPassOverCase{"VorbisSecondPastTheBound",
                        "ogg",
                        true,
                        false,
                        {{"image/png", "a", 10 * kMiB}, {"image/png", kGross, 10 * kMiB}, {"image/png", "c", 1024}},
                        {{"image/png", "a", true, 10 * kMiB},
                         {"image/png", kGross, false, 10 * kMiB},
                         {"image/png", "c", true, 1024}}},
        OggPassOverCase{"OpusOneForMp4OutputsAlone",
                        "opus",
                        false,
                        false,
                        {{"image/tiff", "t", 10 * kMiB}, {"image/png", "p", 10 * kMiB}, {"image/png", "q", 10 * kMiB}},
                        {{"image/tiff", "t", true, 10 * kMiB},
                         {"image/png", "p", true, 10 * kMiB},
                         {"image/png", "q", false, 10 * kMiB}}},
        // Pages written anew would mend a damaged checksum: the tag library reads them as they are.
        OggPassOverCase{"DamagedPageReadAsItIs",
                        "ogg",
                        false,
                        true,
                        {{"image/png", "a", 10 * kMiB}, {"image/png", "b", 10 * kMiB}},
                        {{"image/png", "a", true, 10 * kMiB}, {"image/png", "b", true, 10 * kMiB}}}),
    [](const auto& p) { return std::string(p.param.name); });

struct OggFlacPassOverCase {
  const char* name;
  std::vector<LaidOutPicture> blocks;  // a negative size makes a block whose data runs past its end
  std::vector<LaidOutPicture> comments;  // METADATA_BLOCK_PICTURE comments
  std::vector<ReadPicture> expected;     // in file order
};

void PrintTo(const OggFlacPassOverCase& c, std::ostream* os) { *os << c.name; }

// Writes the Ogg FLAC audio's metadata blocks anew: a Vorbis comment block of the comment
// pictures and a title, then a picture block for each of the blocks.
const char* const kWriteOggFlacBlocks = R"PY(
import base64, struct, sys
sys.path.insert(0, sys.argv[1])
from mutagen.flac import Picture
from ogg_flac import comment_block, picture_block, rewrite_metadata_blocks
path, specs = sys.argv[2], sys.argv[3:]
fields, blocks = [], []
for spec in specs:
    where, mime, description, size = spec.split("|")
    image = b"\x89PNG\r\n\x1a\n" + bytes(abs(int(size)) - 8)
    if where == "comment":
        p = Picture()
        p.type, p.mime, p.desc, p.data = 3, mime, description, image
        fields.append(("METADATA_BLOCK_PICTURE", base64.b64encode(p.write()).decode()))
        continue
    kind, data = picture_block(description, image, mime)
    if int(size) < 0:
        data = data[:-len(image) - 4] + struct.pack(">I", len(image) + 1) + image
    blocks.append((kind, data))
rewrite_metadata_blocks(path, [comment_block(fields + [("TITLE", "After the pictures")])] + blocks)
)PY";

class OggFlacPicturePassOver : public testing::TestWithParam<OggFlacPassOverCase> {};

TEST_P(OggFlacPicturePassOver, PictureBlocksNoOutputCarriesAreReadOnlyForTheirFields) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto source = dir.File("source.oga");
  test::Ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", "flac", source});
  std::vector<std::string> write{kPython, "-c", kWriteOggFlacBlocks, test::FixturesFolder(), source};
  for (const auto& [where, pictures] : {std::pair{"block", &c.blocks}, std::pair{"comment", &c.comments}}) {
    for (const auto& picture : *pictures) {
      write.push_back(std::string(where) + "|" + picture.mimeType + "|" + picture.description + "|" +
                      std::to_string(picture.bytes));
    }
  }
  test::RunOrFail(write);

  ExpectReadAsLaidOut(source, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OggFlacPicturePassOver,
    testing::Values(
        // Each large block's data lies on some 160 pages.
        OggFlacPassOverCase{"SecondPastTheBound",
                            {{"image/png", "a", 10 * kMiB}, {"image/png", kGross, 10 * kMiB}, {"image/png", "c", 1024}},
                            {},
                            {{"image/png", "a", true, 10 * kMiB},
                             {"image/png", kGross, false, 10 * kMiB},
                             {"image/png", "c", true, 1024}}},
        OggFlacPassOverCase{"DamagedBlockLeftOut",
                            {{"image/png", "damaged", -1024}, {"image/png", "b", 2048}},
                            {},
                            {{"image/png", "b", true, 2048}}},
        // Picture blocks come first, as a native FLAC stream's; the comments' pictures count
        // only without them.
        OggFlacPassOverCase{"BlocksBeforeCommentPictures",
                            {{"image/png", "block", 2048}},
                            {{"image/png", "comment", 1024}},
                            {{"image/png", "block", true, 2048}}},
        OggFlacPassOverCase{"CommentPicturesWithoutBlocks",
                            {},
                            {{"image/png", "comment", 1024}},
                            {{"image/png", "comment", true, 1024}}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quorvane
