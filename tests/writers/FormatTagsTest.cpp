// Tags and pictures from every tag-bearing source format into every output format that keeps
// them: sources and outputs made by the ffmpeg command line and mutagen, read back with mutagen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TagTestSupport.h"
#include "support/TestMedia.h"
#include "media/FormatLookup.h"
#include "writers/MetadataTransfer.h"

namespace quorvane {
namespace {

using namespace test;  // the tag tests' helpers
namespace fs = std::filesystem;

// Vorbis comments (Ogg Vorbis, Opus, FLAC) and MP4 atoms, one line per field; the encoder's
// own note and the pictures left out.
const char* const kDumpTags = R"(
import sys, mutagen
f = mutagen.File(sys.argv[1])
out = []
if type(f).__name__ == "MP4":
    for key, values in (f.tags or {}).items():
        if key in ("\xa9too", "covr"):
            continue
        text = ["%d/%d" % v if isinstance(v, tuple) else str(v) for v in values]
        out.append("%s\t%s" % (key, "/".join(text)))
else:
    for key, value in (f.tags or []):
        if key.upper() not in ("ENCODER", "METADATA_BLOCK_PICTURE"):
            out.append("%s\t%s" % (key.upper(), value))
sys.stdout.buffer.write(("\n".join(out) + "\n").encode())
)";

// One line per picture: MIME type, picture type, description, SHA-1 of the image bytes.
const char* const kDumpPictures = R"(
import sys, base64, hashlib, struct, mutagen
from mutagen.flac import Picture
f = mutagen.File(sys.argv[1])
out = []
def add(mime, kind, desc, data):
    out.append("%s\t%d\t%s\t%s" % (mime, kind, desc, hashlib.sha1(data).hexdigest()))
def utf16(blob, at):
    end = at
    while blob[end:end + 2] != b"\0\0":
        end += 2
    return blob[at:end].decode("utf-16-le"), end + 2
name = type(f).__name__
tags = f.tags or {}
if name == "MP3":
    for p in tags.getall("APIC"):
        add(p.mime, p.type, p.desc, p.data)
elif name == "FLAC":
    for p in f.pictures:
        add(p.mime, p.type, p.desc, p.data)
elif name == "MP4":
    for c in tags.get("covr", []):
        add({13: "image/jpeg", 14: "image/png"}.get(c.imageformat, "?"), 3, "", bytes(c))
elif name == "ASF":
    for v in tags.get("WM/Picture", []):
        blob = v.value
        kind, size = struct.unpack_from("<BI", blob, 0)
        mime, at = utf16(blob, 5)
        desc, at = utf16(blob, at)
        add(mime, kind, desc, blob[at:at + size])
else:
    for b in tags.get("METADATA_BLOCK_PICTURE", []):
        p = Picture(base64.b64decode(b))
        add(p.mime, p.type, p.desc, p.data)
sys.stdout.buffer.write("".join(line + "\n" for line in out).encode())
)";

// Adds a picture to a file: kind (id3, flac, oggflac, xiph, mp4, asf), path, image, MIME type,
// picture type, description, the fixtures' folder.
const char* const kAddPicture = R"(
import sys, base64, struct
from mutagen.flac import Picture
kind, path, image, mime, ptype, desc = sys.argv[1:7]
data, ptype = open(image, "rb").read(), int(ptype)
def block():
    p = Picture()
    p.data, p.mime, p.type, p.desc = data, mime, ptype, desc
    return p
if kind == "id3":
    import mutagen
    from mutagen.id3 import APIC
    f = mutagen.File(path)
    if f.tags is None:
        f.add_tags()
    f.tags.add(APIC(encoding=1, mime=mime, type=ptype, desc=desc, data=data))
    f.save(v2_version=3)
elif kind == "flac":
    from mutagen.flac import FLAC
    f = FLAC(path)
    f.add_picture(block())
    f.save()
elif kind == "oggflac":
    sys.path.insert(0, sys.argv[7])
    from ogg_flac import PICTURE, metadata_blocks, rewrite_metadata_blocks
    rewrite_metadata_blocks(path, metadata_blocks(path) + [(PICTURE, block().write())])
elif kind == "xiph":
    import mutagen
    f = mutagen.File(path)
    f["METADATA_BLOCK_PICTURE"] = f.get("METADATA_BLOCK_PICTURE", []) + [base64.b64encode(block().write()).decode()]
    f.save()
elif kind == "mp4":
    from mutagen.mp4 import MP4, MP4Cover
    f = MP4(path)
    f["covr"] = [MP4Cover(data, MP4Cover.FORMAT_PNG if mime == "image/png" else MP4Cover.FORMAT_JPEG)]
    f.save()
elif kind == "asf":
    from mutagen.asf import ASF, ASFByteArrayAttribute
    blob = (struct.pack("<BI", ptype, len(data)) + mime.encode("utf-16-le") + b"\0\0" +
            desc.encode("utf-16-le") + b"\0\0" + data)
    f = ASF(path)
    f["WM/Picture"] = f.get("WM/Picture", []) + [ASFByteArrayAttribute(blob)]
    f.save()
)";

// Adds a binary item to a file's APE tag: path, item name, the image's file name, image.
const char* const kAddApeItem = R"(
import sys
from mutagen.apev2 import APEv2, APENoHeaderError, APEValue, BINARY
path, name, file_name, image = sys.argv[1:5]
try:
    t = APEv2(path)
except APENoHeaderError:
    t = APEv2()
t[name] = APEValue(file_name.encode() + b"\0" + open(image, "rb").read(), BINARY)
t.save(path)
)";

// Prints the digest in the same hex form kDumpPictures uses for image bytes, so a picture read
// back from an output can be matched to the image file it came from.
const char* const kSha1 = "import sys, hashlib; print(hashlib.sha1(open(sys.argv[1], 'rb').read()).hexdigest())";

// Vorbis comments keep the track's number and total apart.
Fields XiphComments(const ExpectedTags& t) {
  // The keys are upper case because kDumpTags upper-cases the names it reads. A field left empty
  // gets no entry, just as an absent comment gives no line in the dump.
  Fields fields;
  const std::pair<const char*, std::string> values[] = {{"TITLE", t.title}, {"ARTIST", t.artist},
                                                        {"COMMENT", t.description}, {"ALBUM", t.album},
                                                        {"DATE", t.year}, {"GENRE", t.genre}};
  for (const auto& [name, value] : values) {
    if (!value.empty()) fields[name] = value;
  }
  // "3/12" has its slash at 1 and gives TRACKNUMBER "3" and TRACKTOTAL "12". Without a slash, find
  // returns npos: substr(0, npos) is then the whole text, and no total is expected.
  const auto slash = t.track.find('/');
  if (!t.track.empty()) fields["TRACKNUMBER"] = t.track.substr(0, slash);
  if (slash != std::string::npos) fields["TRACKTOTAL"] = t.track.substr(slash + 1);
  return fields;
}

// The expected atoms as kDumpTags prints them, with the same rule that an empty field gets no
// entry.
Fields Mp4Atoms(const ExpectedTags& t) {
  Fields fields;
  const std::pair<const char*, std::string> values[] = {
      {"\xC2\xA9nam", t.title}, {"\xC2\xA9" "ART", t.artist}, {"\xC2\xA9" "cmt", t.description},
      {"\xC2\xA9" "alb", t.album}, {"\xC2\xA9" "day", t.year}, {"\xC2\xA9gen", t.genre}};
  for (const auto& [name, value] : values) {
    if (!value.empty()) fields[name] = value;
  }
  // The atom holds a pair of numbers that kDumpTags prints as "%d/%d", so a track "3" without a
  // total reads back as "3/0", while "3/12" stays as it is.
  if (!t.track.empty()) fields["trkn"] = t.track.find('/') == std::string::npos ? t.track + "/0" : t.track;
  return fields;
}

// An output as a writer leaves it, untagged, and how its tags read back.
struct OutputKind {
  // Handed to TransferMetadataInto, and compared with FormatCode::M4a and FormatCode::Mp3 where
  // the expected pictures differ by format.
  int code;
  // Also names the file MakeOutput keeps for reuse, so it must differ between kinds: two kinds
  // with one extension would share one encoded file.
  const char* extension;
  std::vector<std::string> encoding;
  // Must spell its keys exactly as tagDump prints them, because the two maps are compared for
  // equality.
  Fields (*expectedTags)(const ExpectedTags&);
  const char* tagDump;
};

// A row added here joins every test that loops over the outputs. The MP3 row turns ffmpeg's ID3v2
// tag off with version 0, so that the file starts without one. A new format whose pictures lose
// their type or description also needs a case in PictureLine and in the tests that build those
// lines themselves.
const OutputKind kTaggedOutputs[] = {
    {FormatCode::Mp3, "mp3", {"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "0"}, Id3v23Frames, kDumpId3},
    {FormatCode::Wma, "wma", {"-c:a", "wmav2", "-b:a", "64k"}, AsfAttributes, kDumpAsf},
    {FormatCode::Ogg, "ogg", {"-c:a", "libvorbis"}, XiphComments, kDumpTags},
    {FormatCode::Flac, "flac", {"-c:a", "flac"}, XiphComments, kDumpTags},
    {FormatCode::Opus, "opus", {"-c:a", "libopus"}, XiphComments, kDumpTags},
    {FormatCode::M4a, "m4a", {"-c:a", "aac", "-b:a", "64k"}, Mp4Atoms, kDumpTags},
};

// A one-second tone made at `name` below `dir` by the ffmpeg output options given.
std::string MakeTone(const TempDir& dir, const std::string& name, const std::vector<std::string>& options) {
  // The shared argument list is copied before it is extended. The path must come last, since
  // ffmpeg applies output options to the file named after them.
  const auto path = dir.File(name);
  auto arguments = kOneSecondTone;
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(path);
  Ffmpeg(arguments);
  return path;
}

// Each kind is encoded once per run of the tests and copied for every use.
std::string MakeOutput(const TempDir& dir, const OutputKind& kind) {
  // Made on the first call and kept until the process ends. All tests in the process share its
  // files, so they are only copied from, not tagged in place.
  static const TempDir encoded;
  const std::string name = std::string("out.") + kind.extension;
  if (!fs::exists(encoded.File(name))) {
    // Source metadata is dropped and the bitexact flag keeps version notes out of the file, so
    // that tags found after a transfer come from the transfer. These options go ahead of the
    // kind's own.
    std::vector<std::string> options = {"-map_metadata", "-1", "-fflags", "+bitexact"};
    options.insert(options.end(), kind.encoding.begin(), kind.encoding.end());
    MakeTone(encoded, name, options);
  }
  // copy_file throws when the target exists, so a folder can take each kind only once. Callers
  // pass a new TempDir for each output.
  fs::copy_file(encoded.File(name), dir.File(name));
  return dir.File(name);
}

// Transfers into a fresh output of every kind, then checks the output and what the log said.
template <typename Check>
void TransferIntoEveryOutput(const std::string& source, Check check) {
  // SCOPED_TRACE adds the extension to each failure below, including those inside the check, which
  // otherwise could not be told apart by format.
  for (const auto& kind : kTaggedOutputs) {
    SCOPED_TRACE(kind.extension);
    TempDir outputs;
    const auto output = MakeOutput(outputs, kind);
    // A new log for each kind, so the text given to the check holds the messages of one transfer
    // only.
    CapturedLog log;
    // An expectation and not an assertion: after a failed transfer the check still runs and shows
    // the log, and the remaining kinds get their turn.
    EXPECT_TRUE(TransferMetadataInto(source, output, kind.code, log.Sink()));
    check(kind, output, log.text);
  }
}

const ExpectedTags kEveryField{"Night Train", "\xE6\x9D\xB1\xE4\xBA\xAC Quartet", "Live take", "Rails",
                               "1998",        "Jazz",                            "3/12"};

// Uses ffmpeg's generic key names, which its muxers turn into the container's own fields; the
// description goes out as "comment". The result is a run of output options, so it has to stand
// before the output path, where MakeTone puts it.
std::vector<std::string> FfmpegMetadata(const ExpectedTags& t) {
  return {"-metadata", "title=" + t.title,   "-metadata", "artist=" + t.artist, "-metadata", "comment=" + t.description,
          "-metadata", "album=" + t.album,   "-metadata", "date=" + t.year,     "-metadata", "genre=" + t.genre,
          "-metadata", "track=" + t.track};
}

// The tags have one of two origins, chosen by whether tagging is null: ffmpeg writes them while
// encoding, or a script adds them to the finished file.
struct TaggedSourceCase {
  const char* name;
  const char* extension;
  std::vector<std::string> encoding;  // with the tags, when ffmpeg writes them
  const char* tagging;                // a mutagen script run on the file (argv[1]) otherwise
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of the struct's raw bytes.
void PrintTo(const TaggedSourceCase& c, std::ostream* os) { *os << c.name; }

class TaggedSourceTest : public testing::TestWithParam<TaggedSourceCase> {};

// Runs each source against all six outputs, so one case covers six transfers. The source is built
// once and read again for each output.
TEST_P(TaggedSourceTest, EveryFieldReachesEveryOutputThatKeepsTags) {
  const auto& c = GetParam();
  TempDir dir;
  auto options = c.encoding;
  // With a script the tone is encoded without ffmpeg's metadata, so the fields can come only from
  // the script.
  if (!c.tagging) {
    const auto metadata = FfmpegMetadata(kEveryField);
    options.insert(options.end(), metadata.begin(), metadata.end());
  }
  const auto source = MakeTone(dir, std::string("in.") + c.extension, options);
  // The script edits an existing file, so it has to run after MakeTone and before the first
  // transfer.
  if (c.tagging) RunOrFail({kPython, "-c", c.tagging, source});

  TransferIntoEveryOutput(source, [](const OutputKind& kind, const std::string& output, const std::string& log) {
    EXPECT_EQ(log, "");
    // Whole maps are compared, so an extra field fails the test just as a missing or altered one
    // does.
    EXPECT_EQ(ReadFields(kind.tagDump, output), kind.expectedTags(kEveryField));
  });
}

// The two M4A cases differ only in codec, which shows that the tags are found whichever audio the
// container holds. The names passed on at the end become part of the test names, for which
// GoogleTest takes letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Containers, TaggedSourceTest,
    testing::Values(
        TaggedSourceCase{"Flac", "flac", {"-c:a", "flac"}, nullptr},
        // The track's number and total in fields of their own, as Vorbis comments often have them.
        TaggedSourceCase{"OggVorbis", "ogg", {"-c:a", "libvorbis"}, R"py(
import sys, mutagen
f = mutagen.File(sys.argv[1])
f.update({"TITLE": "Night Train", "ARTIST": "\u6771\u4eac Quartet", "COMMENT": "Live take", "ALBUM": "Rails",
          "DATE": "1998", "GENRE": "Jazz", "TRACKNUMBER": "3", "TRACKTOTAL": "12"})
f.save())py"},
        TaggedSourceCase{"Opus", "opus", {"-c:a", "libopus"}, nullptr},
        TaggedSourceCase{"M4a", "m4a", {"-c:a", "aac"}, nullptr},
        TaggedSourceCase{"M4aWithAlac", "m4a", {"-c:a", "alac"}, nullptr},
        // An APE tag behind ADTS AAC, which only libavformat reads.
        TaggedSourceCase{"ApeTaggedAac", "aac", {"-c:a", "aac"}, R"py(
import sys
from mutagen.apev2 import APEv2
t = APEv2()
t.update({"Title": "Night Train", "Artist": "\u6771\u4eac Quartet", "Comment": "Live take", "Album": "Rails",
          "Year": "1998", "Genre": "Jazz", "Track": "3/12"})
t.save(sys.argv[1]))py"},
        TaggedSourceCase{"WavPack", "wv", {"-c:a", "wavpack"}, nullptr},
        TaggedSourceCase{"Matroska", "mka", {"-c:a", "libvorbis"}, nullptr},
        TaggedSourceCase{"Aiff", "aiff", {"-c:a", "pcm_s16be", "-write_id3v2", "1"}, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

// Cuts the line break that Python's print adds. If the script fails and prints nothing, find
// returns npos and the result is an empty string: the failure is recorded here and the caller goes
// on with a digest that matches no picture.
std::string Sha1(const std::string& path) {
  const auto result = RunProcess({kPython, "-c", kSha1, path});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  return result.output.substr(0, result.output.find('\n'));
}

// A small PNG image, as covers come.
std::string MakeCover(const TempDir& dir, const std::string& name = "cover.png", const std::string& size = "64x48") {
  // The lavfi source has no end of its own, so one frame is asked for. Another size gives another
  // image and so another digest, which lets a test tell several covers apart.
  const auto path = dir.File(name);
  Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=1", "-frames:v", "1", path});
  return path;
}

// A source with one picture and what should be read back of it. Where the source format stores no
// type or description, as an MP4 cover does, the case expects type 3 and an empty text.
struct PictureSourceCase {
  const char* name;
  const char* extension;
  std::vector<std::string> encoding;
  const char* pictureKind;  // how kAddPicture adds it; null when ffmpeg attaches it
  // The type number used alike by ID3v2 and FLAC pictures, such as 3 for a front cover and 4 for a
  // back cover.
  int type;
  const char* description;
};

void PrintTo(const PictureSourceCase& c, std::ostream* os) { *os << c.name; }

class PictureSourceTest : public testing::TestWithParam<PictureSourceCase> {};

// Builds one source holding one cover and follows it by its digest, so an image that was
// re-encoded or cut short on the way would not match.
TEST_P(PictureSourceTest, ThePictureReachesEveryOutputThatHoldsOne) {
  const auto& c = GetParam();
  TempDir dir;
  const auto cover = MakeCover(dir);
  std::vector<std::string> options;
  // The Matroska muxer needs a MIME type for an attachment and does not work it out from the file,
  // hence the second option.
  if (!c.pictureKind) options = {"-attach", cover, "-metadata:s:t", "mimetype=image/png"};
  options.insert(options.end(), c.encoding.begin(), c.encoding.end());
  const auto source = MakeTone(dir, std::string("in.") + c.extension, options);
  if (c.pictureKind) {
    // The order of these arguments is fixed by kAddPicture, which reads them by position. Only its
    // oggflac branch uses the last one, the folder from which it imports a helper module.
    RunOrFail({kPython, "-c", kAddPicture, c.pictureKind, source, cover, "image/png", std::to_string(c.type),
               c.description, test::FixturesFolder()});
  }
  const std::string sha1 = Sha1(cover);

  TransferIntoEveryOutput(source, [&](const OutputKind& kind, const std::string& output, const std::string& log) {
    EXPECT_EQ(log, "");
    // A cover atom keeps the image and its format only.
    const bool mp4 = kind.code == FormatCode::M4a;
    // For MP4, kDumpPictures itself prints type 3 and no description. The FLAC case with type 4
    // and "Back" therefore reads as 4 and "Back" in five outputs, and as 3 and an empty text in
    // the M4A.
    const std::string type = std::to_string(mp4 ? 3 : c.type);
    const std::string description = mp4 ? "" : c.description;
    // The whole dump must equal this single line, so a picture carried over twice fails as well as
    // a lost one.
    EXPECT_EQ(RunProcess({kPython, "-c", kDumpPictures, output}).output,
              "image/png\t" + type + "\t" + description + "\t" + sha1 + "\n");
  });
}

// Types 4 and 6 stand beside 3 so that a transfer which made every picture a front cover would
// fail. One description has an en dash, which Latin-1 lacks. "ckseite" is a literal of its own
// because its c would extend the hex escape before it.
INSTANTIATE_TEST_SUITE_P(
    Sources, PictureSourceTest,
    testing::Values(
        PictureSourceCase{"Mp3Id3v2", "mp3", {"-c:a", "libmp3lame"}, "id3", 3, "Vorderseite \xE2\x80\x93 gro\xC3\x9F"},
        PictureSourceCase{"FlacPictureBlock", "flac", {"-c:a", "flac"}, "flac", 4, "Back"},
        PictureSourceCase{"OggFlacPictureBlock", "oga", {"-c:a", "flac", "-f", "ogg"}, "oggflac", 4,
                          "R\xC3\xBC" "ckseite"},
        PictureSourceCase{"OggVorbisComment", "ogg", {"-c:a", "libvorbis"}, "xiph", 3, "Ogg cover"},
        PictureSourceCase{"OpusComment", "opus", {"-c:a", "libopus"}, "xiph", 6, ""},
        PictureSourceCase{"M4aCover", "m4a", {"-c:a", "aac"}, "mp4", 3, ""},
        PictureSourceCase{"WmaPicture", "wma", {"-c:a", "wmav2"}, "asf", 3, "WMA cover"},
        PictureSourceCase{"MatroskaAttachment", "mka", {"-c:a", "flac"}, nullptr, 3, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// The lines of a text in sorted order: mutagen orders a tag's pictures as it likes.
std::vector<std::string> SortedLines(const std::string& text) {
  // A final line break adds no empty line, so "a\nb" and "a\nb\n" give the same list. Repeated
  // lines are kept, so the number of pictures still counts in a comparison.
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// One source carries three pictures: one over the size bound, one plain PNG and one labelled WebP.
// Each output must keep those it can hold and log one line for each it leaves out.
TEST(PictureTransfer, PicturesPastTheBoundOrThatAnMp4CoverCantHoldAreLeftOutAndTheLogSaysSo) {
  TempDir dir;
  const auto cover = MakeCover(dir);
  // 17 MiB is 17825792 bytes, the number expected in the log line, and 1 MiB more than the bound
  // of 16 MiB.
  const auto huge = dir.File("huge.png");
  // Not an image anyone could show, but the bytes are what counts.
  WriteFileBytes(huge, std::vector<std::uint8_t>(17 * 1024 * 1024, 0x89));
  // ID3v2 holds a picture that a FLAC picture block could not.
  const auto source = MakeTone(dir, "in.mp3", {"-c:a", "libmp3lame"});
  RunOrFail({kPython, "-c", kAddPicture, "id3", source, huge, "image/png", "3", "Huge"});
  RunOrFail({kPython, "-c", kAddPicture, "id3", source, cover, "image/png", "4", "Small"});
  // The same PNG bytes as "Small" under another MIME type. As the MP4 output keeps "Small" and
  // must refuse this one, the declared type has to decide, not the image data.
  RunOrFail({kPython, "-c", kAddPicture, "id3", source, cover, "image/webp", "5", "Webp"});
  const std::string sha1 = Sha1(cover);
  const std::string hugeLine =
      "Picture \"Huge\" (image/png, 17825792 bytes) left out: the pictures carried into an output take at most 16 MiB.";
  const std::string webpLine = "Picture \"Webp\" (image/webp, " + std::to_string(fs::file_size(cover)) +
                               " bytes) left out: an MP4 cover is a JPEG, PNG, BMP or GIF image.";

  TransferIntoEveryOutput(source, [&](const OutputKind& kind, const std::string& output, const std::string& log) {
    const bool mp4 = kind.code == FormatCode::M4a;
    // The order of the messages is left open by sorting both sides. An MP4 output logs two lines,
    // the others only the one for the huge picture.
    EXPECT_EQ(SortedLines(log), mp4 ? SortedLines(hugeLine + "\n" + webpLine) : SortedLines(hugeLine));
    // For MP4 the pieces join to type 3, an empty description and the digest; for the others to 4,
    // "Small" and the digest. The huge picture must not use up the room of the two small ones,
    // which are still expected here.
    const std::string small = "image/png\t" + std::string(mp4 ? "3\t" : "4\tSmall") + "\t" + sha1;
    const std::string webp = "image/webp\t5\tWebp\t" + sha1;
    EXPECT_EQ(SortedLines(RunProcess({kPython, "-c", kDumpPictures, output}).output),
              SortedLines(mp4 ? small : small + "\n" + webp));
  });
}

// Checks the exit code too, so an output mutagen cannot open is reported with its error text and
// not merely as a file without pictures.
std::string DumpPictures(const std::string& path) {
  const auto result = RunProcess({kPython, "-c", kDumpPictures, path});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  return result.output;
}

// The line kDumpPictures prints for a picture of this type and description: an MP4 cover atom
// keeps neither, and stands for a front cover.
std::string PictureLine(const OutputKind& kind, int type, const std::string& description, const std::string& sha1) {
  // The MIME type is fixed, so this fits only pictures that were added as PNG. Type 20 with
  // "Publisher logo" becomes type 3 with an empty text for M4A and stays unchanged for the other
  // kinds.
  const bool mp4 = kind.code == FormatCode::M4a;
  return "image/png\t" + std::to_string(mp4 ? 3 : type) + "\t" + (mp4 ? "" : description) + "\t" + sha1 + "\n";
}

// Several pictures go into each source, so pictureKind must name a branch of kAddPicture that adds
// to the pictures present. Its mp4 branch replaces the cover list and would leave only the last
// one.
struct PictureKindCase {
  const char* name;
  const char* extension;
  std::vector<std::string> encoding;
  const char* pictureKind;  // how kAddPicture adds the pictures
};

void PrintTo(const PictureKindCase& c, std::ostream* os) { *os << c.name; }

class PictureTypesTest : public testing::TestWithParam<PictureKindCase> {};

TEST_P(PictureTypesTest, EachPictureKeepsItsTypeInEveryOutputThatHoldsOne) {
  const auto& c = GetParam();
  TempDir dir;
  const auto cover = MakeCover(dir);
  const auto source = MakeTone(dir, std::string("in.") + c.extension, c.encoding);
  // No entry has type 3, so a 3 found outside MP4 would mean a type was lost. The descriptions
  // differ so that each line of the dump can be traced to its picture.
  const std::pair<int, const char*> kPictures[] = {{0, "Other"}, {4, "Back"}, {6, "Media"}, {20, "Publisher logo"}};
  for (const auto& [type, description] : kPictures) {
    RunOrFail({kPython, "-c", kAddPicture, c.pictureKind, source, cover, "image/png", std::to_string(type), description,
               test::FixturesFolder()});
  }
  const std::string sha1 = Sha1(cover);

  TransferIntoEveryOutput(source, [&](const OutputKind& kind, const std::string& output, const std::string& log) {
    EXPECT_EQ(log, "");
    std::string expected;
    // For MP4 the four lines come out identical. SortedLines keeps repeats, so the test still
    // demands four covers there.
    for (const auto& [type, description] : kPictures) expected += PictureLine(kind, type, description, sha1);
    EXPECT_EQ(SortedLines(DumpPictures(output)), SortedLines(expected));
  });
}

// Ogg FLAC appears twice because it can hold a picture in two places: as a comment field, and as a
// picture block of the FLAC stream. The id3 branch serves MP3, WAV, AIFF and TTA, since mutagen
// gives all four an ID3 tag.
INSTANTIATE_TEST_SUITE_P(
    SourceTagKinds, PictureTypesTest,
    testing::Values(PictureKindCase{"Mp3Id3v2", "mp3", {"-c:a", "libmp3lame"}, "id3"},
                    PictureKindCase{"WavId3Chunk", "wav", {"-c:a", "pcm_s16le"}, "id3"},
                    PictureKindCase{"AiffId3Chunk", "aiff", {"-c:a", "pcm_s16be"}, "id3"},
                    PictureKindCase{"TrueAudioId3v2", "tta", {"-c:a", "tta"}, "id3"},
                    PictureKindCase{"FlacPictureBlocks", "flac", {"-c:a", "flac"}, "flac"},
                    PictureKindCase{"OggVorbisComment", "ogg", {"-c:a", "libvorbis"}, "xiph"},
                    PictureKindCase{"OpusComment", "opus", {"-c:a", "libopus"}, "xiph"},
                    PictureKindCase{"OggFlacComment", "oga", {"-c:a", "flac", "-f", "ogg"}, "xiph"},
                    PictureKindCase{"OggFlacPictureBlocks", "oga", {"-c:a", "flac", "-f", "ogg"}, "oggflac"},
                    PictureKindCase{"WmaPictures", "wma", {"-c:a", "wmav2"}, "asf"}),
    [](const auto& p) { return std::string(p.param.name); });

// An APE cover item has no field for a picture type, so its name is the only place the type can
// come from.
struct ApeCoverCase {
  const char* itemName;
  int type;
};

void PrintTo(const ApeCoverCase& c, std::ostream* os) { *os << c.itemName; }

class ApeCoverNameTest : public testing::TestWithParam<ApeCoverCase> {};

TEST_P(ApeCoverNameTest, TheItemsNameGivesThePictureTypeInEveryOutput) {
  const auto& c = GetParam();
  TempDir dir;
  const auto cover = MakeCover(dir);
  const auto source = MakeTone(dir, "in.wv", {"-c:a", "wavpack"});
  // The item holds a file name, a zero byte and the image. It states no MIME type, so the
  // image/png expected below has to be worked out from the name or the bytes.
  RunOrFail({kPython, "-c", kAddApeItem, source, c.itemName, "cover.png", cover});
  const std::string sha1 = Sha1(cover);

  TransferIntoEveryOutput(source, [&](const OutputKind& kind, const std::string& output, const std::string& log) {
    EXPECT_EQ(log, "");
    // The description is expected to be empty: the file name stored in the item must not turn up
    // as one.
    EXPECT_EQ(DumpPictures(output), PictureLine(kind, c.type, "", sha1));
  });
}

// The names cover the types 0 to 20 once each, in order. TestName makes the item names, with their
// spaces and brackets, into names GoogleTest takes.
INSTANTIATE_TEST_SUITE_P(
    Names, ApeCoverNameTest,
    testing::Values(ApeCoverCase{"Cover Art (Other)", 0}, ApeCoverCase{"Cover Art (Png Icon)", 1},
                    ApeCoverCase{"Cover Art (Icon)", 2}, ApeCoverCase{"Cover Art (Front)", 3},
                    ApeCoverCase{"Cover Art (Back)", 4}, ApeCoverCase{"Cover Art (Leaflet)", 5},
                    ApeCoverCase{"Cover Art (Media)", 6}, ApeCoverCase{"Cover Art (Lead Artist)", 7},
                    ApeCoverCase{"Cover Art (Artist)", 8}, ApeCoverCase{"Cover Art (Conductor)", 9},
                    ApeCoverCase{"Cover Art (Band)", 10}, ApeCoverCase{"Cover Art (Composer)", 11},
                    ApeCoverCase{"Cover Art (Lyricist)", 12}, ApeCoverCase{"Cover Art (Recording Location)", 13},
                    ApeCoverCase{"Cover Art (During Recording)", 14},
                    ApeCoverCase{"Cover Art (During Performance)", 15},
                    ApeCoverCase{"Cover Art (Video Capture)", 16}, ApeCoverCase{"Cover Art (Fish)", 17},
                    ApeCoverCase{"Cover Art (Illustration)", 18}, ApeCoverCase{"Cover Art (Band Logotype)", 19},
                    ApeCoverCase{"Cover Art (Publisher Logotype)", 20},
                    // A cover under a name no type has is still a cover.
                    ApeCoverCase{"Cover Art (Inlay)", 3}),
    [](const auto& p) { return TestName(p.param.itemName); });

struct ApeSourceCase {
  const char* name;
  // A plain function pointer, so the lambdas in the cases must not capture anything.
  std::string (*make)(const TempDir& dir);  // an untagged source
};

void PrintTo(const ApeSourceCase& c, std::ostream* os) { *os << c.name; }

class ApeTaggedSourceTest : public testing::TestWithParam<ApeSourceCase> {};

// A back cover is used because its type 4 differs from 3, the type an item with an unknown name
// gets. A container whose item names went unread would show up as a wrong type.
TEST_P(ApeTaggedSourceTest, TheBackCoverReachesEveryOutputAsABackCover) {
  TempDir dir;
  const auto back = MakeCover(dir, "back.png");
  const auto source = GetParam().make(dir);
  RunOrFail({kPython, "-c", kAddApeItem, source, "Cover Art (Back)", "back.png", back});
  const std::string sha1 = Sha1(back);

  TransferIntoEveryOutput(source, [&](const OutputKind& kind, const std::string& output, const std::string& log) {
    EXPECT_EQ(log, "");
    EXPECT_EQ(DumpPictures(output), PictureLine(kind, 4, "", sha1));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Containers, ApeTaggedSourceTest,
    testing::Values(
        ApeSourceCase{"WavPack", [](const TempDir& dir) { return MakeTone(dir, "in.wv", {"-c:a", "wavpack"}); }},
        // The ID3v2 tag ffmpeg writes, with no picture, ahead of the frames.
        ApeSourceCase{"Mp3", [](const TempDir& dir) { return MakeTone(dir, "in.mp3", {"-c:a", "libmp3lame"}); }},
        ApeSourceCase{"Musepack",
                      [](const TempDir& dir) {
                        // mpcenc reads a WAV file, so the tone is first made as PCM and then
                        // encoded from there.
                        const auto wav = MakeTone(dir, "tone.wav", {"-c:a", "pcm_s16le"});
                        RunOrFail({"mpcenc", "--silent", wav, dir.File("in.mpc")});
                        return dir.File("in.mpc");
                      }},
        // ADTS AAC, which only libavformat reads.
        ApeSourceCase{"Aac", [](const TempDir& dir) { return MakeTone(dir, "in.aac", {"-c:a", "aac"}); }}),
    [](const auto& p) { return std::string(p.param.name); });

// The description mutagen shows for the n-th (from 0) of an MP3's pictures without one: it
// tells pictures of one description apart by spaces it adds.
std::string NthEmptyDescription(const OutputKind& kind, int n) {
  // For MP3, n = 2 gives two spaces and n = 0 an empty text. The count follows the order of the
  // pictures in the tag, so it has to match the order of the expected lines.
  return kind.code == FormatCode::Mp3 ? std::string(n, ' ') : "";
}

// The tag library gives an APE tag's items in name order: back, front, other.
TEST(PictureTransfer, TheFrontCoverOfAnApeTagComesFirstAndTheOthersByType) {
  TempDir dir;
  const auto back = MakeCover(dir, "back.png");
  // The three covers have different sizes and so different digests. In an MP4 output, where type
  // and description are the same for all, the digest is all that shows the order.
  const auto front = MakeCover(dir, "front.png", "32x32");
  const auto other = MakeCover(dir, "other.png", "48x48");
  const auto source = MakeTone(dir, "in.wv", {"-c:a", "wavpack"});
  RunOrFail({kPython, "-c", kAddApeItem, source, "Cover Art (Back)", "back.png", back});
  RunOrFail({kPython, "-c", kAddApeItem, source, "Cover Art (Front)", "front.png", front});
  RunOrFail({kPython, "-c", kAddApeItem, source, "Cover Art (Other)", "other.png", other});
  const std::string backSha1 = Sha1(back), frontSha1 = Sha1(front), otherSha1 = Sha1(other);

  TransferIntoEveryOutput(source, [&](const OutputKind& kind, const std::string& output, const std::string& log) {
    EXPECT_EQ(log, "");
    // Compared without sorting, because the order is what is tested: types 3, 0, 4, although the
    // items were added as back, front, other. In the MP3 the descriptions are then empty, one
    // space and two spaces.
    EXPECT_EQ(DumpPictures(output), PictureLine(kind, 3, NthEmptyDescription(kind, 0), frontSha1) +
                                        PictureLine(kind, 0, NthEmptyDescription(kind, 1), otherSha1) +
                                        PictureLine(kind, 4, NthEmptyDescription(kind, 2), backSha1));
  });
}

// Compares decoded samples and not file bytes, since saving tags changes the file around the
// audio. The source carries all text fields and a picture, so each output is really written to.
TEST(TagTransfer, TheAudioOfEveryOutputIsUntouched) {
  TempDir dir;
  const auto cover = MakeCover(dir);
  auto options = FfmpegMetadata(kEveryField);
  options.insert(options.end(), {"-c:a", "libmp3lame"});
  const auto source = MakeTone(dir, "in.mp3", options);
  RunOrFail({kPython, "-c", kAddPicture, "id3", source, cover, "image/png", "3", "Front"});
  for (const auto& kind : kTaggedOutputs) {
    SCOPED_TRACE(kind.extension);
    TempDir outputs;
    const auto output = MakeOutput(outputs, kind);
    const auto before = DecodeWithFfmpeg(output);
    // Without this, two failed decodes would both be empty and compare equal.
    ASSERT_FALSE(before.empty());
    // Any message logged during the transfer is a failure of its own, with the message as its
    // text.
    EXPECT_TRUE(TransferMetadataInto(source, output, kind.code, [](const std::string& m) { ADD_FAILURE() << m; }));
    EXPECT_EQ(DecodeWithFfmpeg(output), before);
  }
}

TEST(TagTransfer, AFullDiskWhileTheTagsAreSavedFailsTheOutput) {
  TempDir dir;
  const auto picture = dir.File("big.png");
  // 4 MiB stays below the 16 MiB bound, so the picture is not left out beforehand and the save has
  // to try to write it.
  WriteFileBytes(picture, std::vector<std::uint8_t>(4 * 1024 * 1024, 0x42));
  const auto source = MakeTone(dir, "in.flac", {"-c:a", "flac"});
  RunOrFail({kPython, "-c", kAddPicture, "flac", source, picture, "image/png", "3", ""});
  for (const auto& kind : kTaggedOutputs) {
    SCOPED_TRACE(kind.extension);
    TempDir outputs;
    const auto output = MakeOutput(outputs, kind);
    CapturedLog log;
    bool saved = true;
    {
      // The output may grow by 1 MiB while the picture needs 4, so the save cannot finish. The
      // limit lives in a block of its own, to end before the checks and before the next output is
      // made.
      const FileSizeLimit diskFull(fs::file_size(output) + 1024 * 1024);
      saved = TransferMetadataInto(source, output, kind.code, log.Sink());
    }
    EXPECT_FALSE(saved);
    // The full text is compared, so the failure must be reported exactly once and with no other
    // message.
    EXPECT_EQ(log.text, "Failed to write metadata to destination file.\n");
  }
}

}  // namespace
}  // namespace quorvane
