/*
 * Runs TransferMetadata on small media files made for each test in a temporary directory, then
 * checks what the destination holds. Sources and destinations come from ffmpeg, helper functions
 * or a Python recipe, so real tag layouts are exercised, not mocked ones. The results are read
 * back through outside dump scripts and, for the 128-byte ID3v1 block and the audio bytes, by the
 * small parsers at the top. The transfer edits the destination in place, so a test that compares
 * old and new bytes must read the old ones before the call. Messages go to a sink, which either
 * captures them for comparison or fails the test on the first one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TagTestSupport.h"
#include "support/TestMedia.h"
#include "writers/MetadataTransfer.h"

namespace quorvane {
namespace {

using namespace test;  // the tag tests' helpers
using Bytes = std::vector<std::uint8_t>;

// Decoded ID3v1 block, also used as the expected value in WmaToMp3Case. It is filled by position
// in both places, so reordering members would silently swap texts. A track of -1 means the block
// has no track byte, which differs from a stored track of 0.
struct Id3v1 {
  std::string title, artist, album, year, comment;
  int track = -1;
  int genre = -1;
};

// Reads a fixed-width text field. The text ends at the first NUL; a field filled to its last byte
// has none, so find gives npos and substr keeps the full width. The caller must make sure that at
// + size stays inside the block.
std::string Field(const Bytes& block, std::size_t at, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(&block[at]), size);
  return text.substr(0, text.find('\0'));
}

// Parses the last 128 bytes of the file, so the file must be at least that long. The tag check is
// an EXPECT, which means that parsing goes on after a mismatch and a missing block also shows up
// as wrong fields.
Id3v1 ReadId3v1(const Bytes& file) {
  const Bytes block(file.end() - 128, file.end());
  EXPECT_EQ(Field(block, 0, 3), "TAG");
  // The comment is read as 28 bytes because ID3v1.1 takes the last two of its 30 for a zero marker
  // at 125 and the track at 126. With bytes 0 and 3 there the track is 3; a nonzero byte at 125
  // means comment text, so the track is -1.
  return {Field(block, 3, 30), Field(block, 33, 30), Field(block, 63, 30), Field(block, 93, 4), Field(block, 97, 28),
          block[125] == 0 ? block[126] : -1, block[127]};
}

// Gives the full length of a leading ID3v2 tag, or 0 when the file does not start with one, so
// AudioFrames can use the result as an offset either way.
std::size_t Id3v2Size(const Bytes& file) {
  if (file.size() < 10 || file[0] != 'I' || file[1] != 'D' || file[2] != '3') return 0;
  // The size is synchsafe: four bytes carrying seven bits each, high byte first. Size bytes 0, 0,
  // 2, 1 give 2 * 128 + 1 = 257, and the tag then takes 267 bytes with its header.
  const std::size_t body = file[6] << 21 | file[7] << 14 | file[8] << 7 | file[9];
  // The stored size leaves out the 10-byte header and, when flag 0x10 is set, the 10-byte footer,
  // so both are added here.
  return 10 + body + ((file[5] & 0x10) ? 10 : 0);
}

// The MPEG frames between the ID3v2 tag and the ID3v1 block.
Bytes AudioFrames(const Bytes& file) { return Bytes(file.begin() + Id3v2Size(file), file.end() - 128); }

// One WMA source and what the MP3 must hold afterwards. sourceAttributes is a flat list of
// triples: name, type, value. A dropped entry would shift all that follow. frames is the complete
// expected dump, including the tag version, so an extra frame fails the case too.
struct WmaToMp3Case {
  const char* name;
  std::vector<std::string> sourceAttributes;
  Fields frames;
  Id3v1 id3v1;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const WmaToMp3Case& c, std::ostream* os) { *os << c.name; }

class WmaToMp3Test : public testing::TestWithParam<WmaToMp3Case> {};

TEST_P(WmaToMp3Test, AttributesBecomeId3v23FramesAndTheId3v1BlockMatches) {
  const auto& c = GetParam();
  TempDir dir;
  const auto source = MakeWma(dir, "in.wma", c.sourceAttributes);
  const auto destination = MakeUntaggedMp3(dir, "out.mp3");
  // Taken before the transfer, which rewrites this same file. AudioFrames cuts 128 bytes off the
  // end, so the comparison below holds only if the fresh MP3 already ends in an ID3v1 block. If
  // the transfer appended a second block, the later slice would be 128 bytes longer and differ.
  const Bytes audio = AudioFrames(ReadFileBytes(destination));
  CapturedLog log;

  TransferMetadata(source, destination, log.Sink());

  // A transfer that works must be silent, so even a harmless message fails here.
  EXPECT_EQ(log.text, "");
  EXPECT_EQ(ReadFields(kDumpId3, destination), c.frames);
  const Bytes after = ReadFileBytes(destination);
  EXPECT_EQ(AudioFrames(after), audio) << "the audio is untouched and there is one ID3v1 block";
  const Id3v1 tag = ReadId3v1(after);
  // The artist is not compared in the ID3v1 block, so its entry in the case table has no effect.
  // The first case's artist has characters outside Latin-1; its full text is checked through the
  // TPE1 frame instead.
  EXPECT_EQ(tag.title, c.id3v1.title);
  EXPECT_EQ(tag.album, c.id3v1.album);
  EXPECT_EQ(tag.year, c.id3v1.year);
  EXPECT_EQ(tag.comment, c.id3v1.comment);
  EXPECT_EQ(tag.track, c.id3v1.track);
  EXPECT_EQ(tag.genre, c.id3v1.genre);
}

// WM/Track counts from zero and WM/TrackNumber from one. In the first case 2 + 1 and 3 agree and
// must give a single TRCK of 3; in the second only WM/Track 6 exists and must become 7. Attributes
// the source lacks give no frame at all, not an empty one. The ID3v1 genre is an index into the
// standard list: 8 is Jazz and 17 is Rock. The closing lambda turns the case name into the test
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sources, WmaToMp3Test,
    testing::Values(
        WmaToMp3Case{"EveryAttribute",
                     {"Title", "text", "Night Train", "Author", "text", "\xE6\x9D\xB1\xE4\xBA\xAC Quartet",
                      "Description", "text", "Live take", "WM/AlbumTitle", "text", "Rails", "WM/Track", "dword", "2",
                      "WM/TrackNumber", "dword", "3", "WM/Year", "text", "1998", "WM/Genre", "text", "Jazz"},
                     {{"version", "2.3"},
                      {"TIT2", "Night Train"},
                      {"TPE1", "\xE6\x9D\xB1\xE4\xBA\xAC Quartet"},
                      {"COMM", "Live take"},
                      {"TALB", "Rails"},
                      {"TRCK", "3"},
                      {"TYER", "1998"},
                      {"TCON", "Jazz"}},
                     {"Night Train", "", "Rails", "1998", "Live take", 3, 8}},
        WmaToMp3Case{"NoAlbumAndOnlyTheZeroBasedTrack",
                     {"Title", "text", "Intro", "WM/Track", "dword", "6", "WM/Year", "text", "2004", "WM/Genre", "text",
                      "Rock"},
                     {{"version", "2.3"}, {"TIT2", "Intro"}, {"TRCK", "7"}, {"TYER", "2004"}, {"TCON", "Rock"}},
                     {"Intro", "", "", "2004", "", 7, 17}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MetadataTransfer, Mp3ToWmaGivesAsfAttributesWithWindowsMediaTypes) {
  TempDir dir;
  const auto source = dir.File("in.mp3");
  // This makes a copy, as the shared tone arguments serve other tests as well.
  auto arguments = kOneSecondTone;
  // ffmpeg applies options to the next output file named, so the source path has to come last. The
  // track is given as 7/12 to see what becomes of the total.
  arguments.insert(arguments.end(),
                   {"-c:a", "libmp3lame", "-id3v2_version", "3", "-metadata", "title=\xE6\x9D\xB1\xE4\xBA\xAC Nights",
                    "-metadata", "artist=The Band", "-metadata", "comment=First press", "-metadata", "album=Cities",
                    "-metadata", "track=7/12", "-metadata", "date=1999", "-metadata", "genre=Rock", source});
  Ffmpeg(arguments);
  const auto destination = MakeWma(dir, "out.wma");

  TransferMetadata(source, destination, [](const std::string& message) { ADD_FAILURE() << message; });

  // Each value is listed with its ASF type, so a right value stored under the wrong type still
  // fails. Track 7/12 must arrive as the DWORD 7 without its total, while the year stays text.
  EXPECT_EQ(ReadFields(kDumpAsf, destination), (Fields{{"Title", "ASFUnicodeAttribute:\xE6\x9D\xB1\xE4\xBA\xAC Nights"},
                                                      {"Author", "ASFUnicodeAttribute:The Band"},
                                                      {"Description", "ASFUnicodeAttribute:First press"},
                                                      {"WM/AlbumTitle", "ASFUnicodeAttribute:Cities"},
                                                      {"WM/TrackNumber", "ASFDWordAttribute:7"},
                                                      {"WM/Year", "ASFUnicodeAttribute:1999"},
                                                      {"WM/Genre", "ASFUnicodeAttribute:Rock"}}));
}

TEST(MetadataTransfer, WmaToWmaGivesOneTrackNumberAsADword) {
  TempDir dir;
  // Both attributes mean track 5: the zero-based 4 plus one, and the text 05 read as a number. The
  // destination must get one WM/TrackNumber, as a DWORD, with neither WM/Track nor the leading
  // zero carried over.
  const auto source = MakeWma(dir, "in.wma", {"WM/Track", "dword", "4", "WM/TrackNumber", "text", "05"});
  const auto destination = MakeWma(dir, "out.wma");
  TransferMetadata(source, destination, [](const std::string& message) { ADD_FAILURE() << message; });
  EXPECT_EQ(ReadFields(kDumpAsf, destination), (Fields{{"WM/TrackNumber", "ASFDWordAttribute:5"}}));
}

// A container written by ffmpeg and the complete ID3 dump expected from it. encoding holds output
// options, both codec and metadata, and extension also decides the format, since ffmpeg picks the
// muxer by file name.
struct ContainerCase {
  const char* name;
  const char* extension;
  std::vector<std::string> encoding;
  Fields frames;
};

void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }

class ContainerSourceTest : public testing::TestWithParam<ContainerCase> {};

TEST_P(ContainerSourceTest, TagsTagLibCannotReadReachTheMp3) {
  const auto& c = GetParam();
  TempDir dir;
  const auto source = dir.File(std::string("in.") + c.extension);
  auto arguments = kOneSecondTone;
  // The order matters: input arguments from the tone, then the output options of the case, then
  // the output path.
  arguments.insert(arguments.end(), c.encoding.begin(), c.encoding.end());
  arguments.push_back(source);
  Ffmpeg(arguments);
  const auto destination = MakeUntaggedMp3(dir, "out.mp3");

  TransferMetadata(source, destination, [](const std::string& message) { ADD_FAILURE() << message; });

  EXPECT_EQ(ReadFields(kDumpId3, destination), c.frames);
}

// The RealMedia case sets author where the others set artist, yet both must end up in TPE1. Its
// mono 8000 Hz options are there because the real_144 encoder takes nothing else. The Avi case
// covers track, date and genre as well; fields left out of a source must not appear as frames.
INSTANTIATE_TEST_SUITE_P(
    Containers, ContainerSourceTest,
    testing::Values(
        ContainerCase{"RealMedia",
                      "rm",
                      {"-c:a", "real_144", "-ac", "1", "-ar", "8000", "-metadata", "title=Radio Play", "-metadata",
                       "author=Studio 4", "-metadata", "comment=Episode 1"},
                      {{"version", "2.3"}, {"TIT2", "Radio Play"}, {"TPE1", "Studio 4"}, {"COMM", "Episode 1"}}},
        ContainerCase{"Avi",
                      "avi",
                      {"-c:a", "pcm_s16le", "-metadata", "title=Clip", "-metadata", "artist=Crew", "-metadata",
                       "album=Reel", "-metadata", "track=9", "-metadata", "date=2010", "-metadata", "genre=Blues"},
                      {{"version", "2.3"},
                       {"TIT2", "Clip"},
                       {"TPE1", "Crew"},
                       {"TALB", "Reel"},
                       {"TRCK", "9"},
                       {"TYER", "2010"},
                       {"TCON", "Blues"}}},
        ContainerCase{"QuickTime",
                      "mov",
                      {"-c:a", "aac", "-metadata", "title=Take", "-metadata", "artist=Duo", "-metadata",
                       "comment=Demo"},
                      {{"version", "2.3"}, {"TIT2", "Take"}, {"TPE1", "Duo"}, {"COMM", "Demo"}}}),
    [](const auto& p) { return std::string(p.param.name); });

// A pair of files for which the transfer must change nothing. The paths are made by functions
// because cases are built when the suite is registered, before the TempDir of the test exists. log
// is the exact text expected, line end included; an empty one demands silence.
struct UntouchedCase {
  const char* name;
  std::function<std::string(const TempDir&)> source;
  std::function<std::string(const TempDir&)> destination;
  const char* log;
};

void PrintTo(const UntouchedCase& c, std::ostream* os) { *os << c.name; }

class UntouchedDestinationTest : public testing::TestWithParam<UntouchedCase> {};

TEST_P(UntouchedDestinationTest, DestinationStaysAsItWasAndOnlyTheLogSays) {
  const auto& c = GetParam();
  TempDir dir;
  const auto source = c.source(dir);
  const auto destination = c.destination(dir);
  // Read after both files are made and before the call. Comparing whole files also catches a
  // rewrite that keeps the same tags but changes padding or layout.
  const Bytes before = ReadFileBytes(destination);
  CapturedLog log;

  TransferMetadata(source, destination, log.Sink());

  EXPECT_EQ(log.text, c.log);
  EXPECT_EQ(ReadFileBytes(destination), before);
}

// Carries real tags, so that when a destination stays unchanged it is not merely because there was
// nothing to copy. It is used both as a source function in the cases and directly by
// MissingDestinationIsNotCreated.
std::string TaggedWma(const TempDir& dir) {
  return MakeWma(dir, "in.wma", {"Title", "text", "Song", "WM/AlbumTitle", "text", "Album"});
}

// A source that is absent and one that is no media must log the same message, and a destination
// that cannot take tags has its own. An untagged source is not an error: nothing is logged, and
// the MP3 must not gain an empty tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, UntouchedDestinationTest,
    testing::Values(
        UntouchedCase{"WavDestinationGetsNothing", TaggedWma,
                      [](const TempDir& d) { return MakeWav(d, "out.wav"); },
                      "Failed to open destination file for metadata transfer.\n"},
        UntouchedCase{"MissingSource", [](const TempDir& d) { return d.File("gone.wma"); },
                      [](const TempDir& d) { return MakeUntaggedMp3(d, "out.mp3"); },
                      "Failed to open source file for metadata transfer.\n"},
        UntouchedCase{"SourceThatIsNoMedia", [](const TempDir&) { return test::MediaPath("not_media.wav"); },
                      [](const TempDir& d) { return MakeUntaggedMp3(d, "out.mp3"); },
                      "Failed to open source file for metadata transfer.\n"},
        UntouchedCase{"UntaggedSourceLeavesTheFileAlone", [](const TempDir& d) { return MakeWma(d, "in.wma"); },
                      [](const TempDir& d) { return MakeUntaggedMp3(d, "out.mp3"); }, ""},
        UntouchedCase{"DestinationThatIsNoMedia", TaggedWma,
                      [](const TempDir& d) {
                        // The parentheses matter: this is 600 bytes of value 0x20, not a list of
                        // two. Such content has no ID3 header and no MPEG sync byte 0xFF, so only
                        // the file extension suggests an MP3.
                        test::WriteFileBytes(d.File("out.mp3"), Bytes(600, 0x20));
                        return d.File("out.mp3");
                      },
                      "Failed to open destination file for metadata transfer.\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// Builds a tagged source at argv[1] from untagged audio at argv[2], by the recipe that follows.
// ID3v2 frames are laid out byte by byte, so a case can repeat or damage one.
const char* const kTagLayoutTools = R"(
import sys, struct
from mutagen.id3 import TIT2, TCON
from mutagen.wave import WAVE
from mutagen.asf import ASF, ASFUnicodeAttribute
from mutagen.apev2 import APEv2
path, audio = sys.argv[1], open(sys.argv[2], "rb").read()
def synchsafe(n):
    return bytes([(n >> 21) & 127, (n >> 14) & 127, (n >> 7) & 127, n & 127])
def frame(fid, text, encoding=0, size=None, version=3, flags=b"\0\0", data=None):
    body = bytes([encoding]) + (text.encode("latin1") if data is None else data)
    n = len(body) if size is None else size
    if version == 2:
        return fid.encode() + n.to_bytes(3, "big") + body
    return fid.encode() + (synchsafe(n) if version == 4 else struct.pack(">I", n)) + flags + body
def comm(text):
    return frame("COMM", "eng\0" + text)
def tag(*frames, version=3, padding=16, footer=False):
    body = b"".join(frames) + b"\0" * padding
    head = bytes([version, 0, 0x10 if footer else 0]) + synchsafe(len(body))
    return b"ID3" + head + body + (b"3DI" + head if footer else b"")
def v1(title="", artist="", album="", year="", comment="", track=0, genre=255):
    field = lambda text, n: text.encode("latin1")[:n].ljust(n, b"\0")
    return (b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
            field(comment, 28) + bytes([0, track, genre]))
def out(data):
    open(path, "wb").write(data)
)";

// The values index the file name array in MakeTagLayoutSource, so the order here and there must
// match.
enum class SourceKind { Mp3, Wav, Wma };

// One source layout and the tags that both an MP3 and a WMA destination must end up with. Keeping
// a single expected set means a case cannot ask for different results from the two writers.
struct TagLayoutCase {
  const char* name;
  SourceKind kind;
  std::vector<std::string> ffmpegMetadata;  // written by ffmpeg before the recipe runs (WAV: the INFO list)
  // Python run after kTagLayoutTools, so it must start at column zero. In frame, size replaces the
  // true length to damage a frame, and data replaces the Latin-1 text. Only version=4 gives
  // synchsafe sizes, so a default frame inside a version 4 tag has a plain big-endian one.
  const char* recipe;
  // The cases fill this by position: title, artist, comment, album, year, genre, track. An empty
  // text means the field must be missing from the destination.
  ExpectedTags expected;
};

void PrintTo(const TagLayoutCase& c, std::ostream* os) { *os << c.name; }

// Builds the source in two steps. For MP3, ffmpeg writes bare audio to a separate file and the
// recipe joins tags and audio into the source. For WAV and WMA, ffmpeg writes the source itself
// and the recipe edits it in place through mutagen.
std::string MakeTagLayoutSource(const TempDir& dir, const TagLayoutCase& c) {
  const auto audio = dir.File("audio.mp3");
  const char* const extension[] = {"in.mp3", "in.wav", "in.wma"};
  const auto source = dir.File(extension[static_cast<int>(c.kind)]);
  auto arguments = kOneSecondTone;
  arguments.insert(arguments.end(), c.ffmpegMetadata.begin(), c.ffmpegMetadata.end());
  switch (c.kind) {
    case SourceKind::Mp3:
      // Turns off ID3v2, ID3v1 and the Xing frame, so the only tags in the finished MP3 are those
      // the recipe puts there.
      arguments.insert(arguments.end(), {"-c:a", "libmp3lame", "-map_metadata", "-1", "-id3v2_version", "0",
                                         "-write_id3v1", "0", "-write_xing", "0", audio});
      break;
    case SourceKind::Wav: arguments.insert(arguments.end(), {"-c:a", "pcm_s16le", source}); break;
    case SourceKind::Wma: arguments.insert(arguments.end(), {"-c:a", "wmav2", "-map_metadata", "-1", source}); break;
  }
  Ffmpeg(arguments);
  // With -c, Python sees the source as argv[1] and the audio as argv[2]. The tools read argv[2] in
  // full at once, so that file must exist already and may be the same as the source. The tools end
  // in a line break, which lets the recipe begin on a line of its own.
  RunOrFail({kPython, "-c", std::string(kTagLayoutTools) + c.recipe, source,
             c.kind == SourceKind::Mp3 ? audio : source});
  return source;
}

class TagLayoutTest : public testing::TestWithParam<TagLayoutCase> {};

TEST_P(TagLayoutTest, EachFieldTakesTheFirstValueTheSourceHolds) {
  const auto& c = GetParam();
  TempDir dir;
  const auto source = MakeTagLayoutSource(dir, c);
  const auto mp3 = MakeUntaggedMp3(dir, "out.mp3");
  const auto wma = MakeWma(dir, "out.wma");
  // Every layout here, damaged ones included, must transfer without a message, so any call of this
  // sink is a failure.
  const auto noMessages = [](const std::string& message) { ADD_FAILURE() << message; };

  TransferMetadata(source, mp3, noMessages);
  TransferMetadata(source, wma, noMessages);

  EXPECT_EQ(ReadFields(kDumpId3, mp3), Id3v23Frames(c.expected));
  // An ID3v1 text field holds 30 bytes, hence the cut of the expected album. ReadId3v1 also checks
  // the TAG marker, so this line fails if the block is gone.
  EXPECT_EQ(ReadId3v1(ReadFileBytes(mp3)).album, c.expected.album.substr(0, 30)) << "the ID3v1 block stays";
  EXPECT_EQ(ReadFields(kDumpAsf, wma), AsfAttributes(c.expected));
}

// Earlier sources win field by field: ID3v2, then APE, then ID3v1, and in WAV the id3 chunk before
// INFO. An empty value counts as lacking, so a later one fills it. Damage costs one frame: Lost
// has a 5-byte body but claims 9, reaching over the next frame's four-byte ID, and that next frame
// must still be read. Cut title has 10 bytes, claims 11 with no padding, and is read up to the
// tag's end. The 200-letter title has a plain size of 201, 0xC9, whose high bit no synchsafe byte
// may have.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TagLayoutTest,
    testing::Values(
        TagLayoutCase{"Id3v1FillsWhatId3v2Lacks",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TIT2", "Night Train"), frame("TPE1", "Quartet")) + audio +
    v1(title="Night", album="Rails", year="1998", comment="Live", track=3, genre=8)))py",
                      {"Night Train", "Quartet", "Live", "Rails", "1998", "Jazz", "3"}},
        TagLayoutCase{"ApeBeforeId3v1",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TIT2", "Title")) + audio)
ape = APEv2()
ape["Album"] = "From APE"
ape["Title"] = "Not this"
ape.save(path)
open(path, "ab").write(v1(album="From ID3v1", artist="Band")))py",
                      {"Title", "Band", "", "From APE", "", "", ""}},
        TagLayoutCase{"SecondId3v2TagAddsWhatTheFirstLacks",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TIT2", "First"), frame("TALB", "")) +
    tag(frame("TIT2", "Second"), frame("TPE1", "Later"), frame("TALB", "Album Two"), frame("TRCK", "4/9")) + audio))py",
                      {"First", "Later", "", "Album Two", "", "", "4/9"}},
        TagLayoutCase{"RepeatedFramesGiveOneValue",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(comm("Ripped by X"), comm("Ripped by X"), frame("TYER", "2007"), frame("TYER", "2007"),
    frame("TPE1", "Alpha"), frame("TPE1", "Beta")) + audio))py",
                      {"", "Alpha", "Ripped by X", "", "2007", "", ""}},
        TagLayoutCase{"GenreByNumber", SourceKind::Mp3, {}, R"py(out(tag(frame("TCON", "17")) + audio))py",
                      {"", "", "", "", "", "Rock", ""}},
        TagLayoutCase{"GenreByReference", SourceKind::Mp3, {}, R"py(out(tag(frame("TCON", "(31)")) + audio))py",
                      {"", "", "", "", "", "Trance", ""}},
        TagLayoutCase{"GenreRemixReference", SourceKind::Mp3, {}, R"py(out(tag(frame("TCON", "(RX)")) + audio))py",
                      {"", "", "", "", "", "Remix", ""}},
        TagLayoutCase{"GenreWithAnAmpersand", SourceKind::Mp3, {}, R"py(out(tag(frame("TCON", "Drum & Bass")) + audio))py",
                      {"", "", "", "", "", "Drum & Bass", ""}},
        TagLayoutCase{"OnlyAGenreOutsideTheId3v1List", SourceKind::Mp3, {},
                      R"py(out(tag(frame("TCON", "Synthwave")) + audio))py",
                      {"", "", "", "", "", "Synthwave", ""}},
        TagLayoutCase{"TrackAbove99", SourceKind::Mp3, {},
                      R"py(out(tag(frame("TRCK", "108/120")) + audio + v1(track=7)))py",
                      {"", "", "", "", "", "", "108/120"}},
        TagLayoutCase{"BadTextEncodingCostsOnlyThatFrame",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TALB", "Lost", encoding=7), frame("TIT2", "Kept"), frame("TPE1", "Also kept")) +
    audio))py",
                      {"Kept", "Also kept", "", "", "", "", ""}},
        TagLayoutCase{"FrameSizePastTheTagCostsOnlyThatFrame",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TIT2", "Kept"), frame("TALB", "Lost", size=5000), frame("TPE1", "Also kept"),
    frame("TRCK", "12")) + audio))py",
                      {"Kept", "Also kept", "", "", "", "", "12"}},
        TagLayoutCase{"FrameSizeIntoTheNextFrameCostsOnlyThatFrame",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TALB", "Lost", size=9), frame("TIT2", "Kept"), frame("TPE1", "Also kept")) +
    audio))py",
                      {"Kept", "Also kept", "", "", "", "", ""}},
        TagLayoutCase{"Utf16WithoutByteOrderMarkIsLittleEndian",
                      SourceKind::Mp3,
                      {},
                      R"py(le = lambda text: text.encode("utf-16-le")
out(tag(frame("TIT2", "", encoding=1, data=le("T\u00edtulo")), frame("TPE1", "", encoding=1, data=le("K\u00fcnstler") + b"\0\0"),
    frame("TALB", "", encoding=1, data=b"\xfe\xff" + "Big".encode("utf-16-be")),
    frame("COMM", "", encoding=1, data=b"eng\0\0" + le("Note"))) + audio))py",
                      {"T\xc3\xadtulo", "K\xc3\xbcnstler", "Note", "Big", "", "", ""}},
        TagLayoutCase{"LastFrameCutByTheTagsEndIsReadUpToThatEnd",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TPE1", "Band"), frame("TIT2", "Cut title", size=11), padding=0) + audio))py",
                      {"Cut title", "Band", "", "", "", "", ""}},
        TagLayoutCase{"FramesWithStatusFlagsAreRead",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TRCK", "108", flags=b"\xc0\0"), frame("TIT2", "Flagged", flags=b"\x40\0"),
    frame("TPE1", "Read only", flags=b"\x20\0")) + audio))py",
                      {"Flagged", "Read only", "", "", "", "", "108"}},
        TagLayoutCase{"GenreOfAHundredThousandReferences",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TCON", "(17)" * 100000), frame("TIT2", "After")) + audio))py",
                      {"After", "", "", "", "", "Rock", ""}},
        TagLayoutCase{"Id3v22Tag",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TT2", "Old title", version=2), frame("TP1", "Old artist", version=2),
    frame("TCO", "(13)", version=2), version=2) + audio))py",
                      {"Old title", "Old artist", "", "", "", "Pop", ""}},
        TagLayoutCase{"Id3v24TagAppendedBehindTheAudio",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TIT2", "Front")) + audio +
    tag(frame("TIT2", "Back", version=4), frame("TALB", "Back album", encoding=3, version=4), version=4, padding=0,
        footer=True) +
    v1(album="ID3v1 album", year="1987")))py",
                      {"Front", "", "", "Back album", "1987", "", ""}},
        TagLayoutCase{"Id3v24FrameSizesWrittenAsPlainNumbers",
                      SourceKind::Mp3,
                      {},
                      R"py(out(tag(frame("TIT2", "L" * 200), frame("TPE1", "After the long one"), version=4) + audio))py",
                      {std::string(200, 'L'), "After the long one", "", "", "", "", ""}},
        TagLayoutCase{"WavId3ChunkThenInfoList",
                      SourceKind::Wav,
                      {"-metadata", "title=From INFO", "-metadata", "artist=INFO artist", "-metadata",
                       "album=INFO album", "-metadata", "track=5", "-metadata", "genre=Blues", "-metadata", "date=2001"},
                      R"py(
f = WAVE(path)
f.add_tags()
f.tags.add(TIT2(encoding=3, text="From id3"))
f.tags.add(TCON(encoding=3, text="(8)"))
f.save())py",
                      {"From id3", "INFO artist", "", "INFO album", "2001", "Jazz", "5"}},
        TagLayoutCase{"WmaRepeatedAttributesGiveOneValue",
                      SourceKind::Wma,
                      {},
                      R"py(
f = ASF(path)
f["WM/Year"] = [ASFUnicodeAttribute("2007"), ASFUnicodeAttribute("2007")]
f["WM/Genre"] = [ASFUnicodeAttribute(""), ASFUnicodeAttribute("Blues"), ASFUnicodeAttribute("Rock")]
f["WM/TrackNumber"] = [ASFUnicodeAttribute("3/10")]
f["Title"] = [ASFUnicodeAttribute("Take")]
f.save())py",
                      {"Take", "", "", "", "2007", "Blues", "3/10"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Kept apart from UntouchedDestinationTest because that test reads the destination before the
// call, and here there is no file to read. The source is valid and tagged, so a writer that
// creates files on opening would leave out.mp3 behind and fail the last check.
TEST(MetadataTransfer, MissingDestinationIsNotCreated) {
  TempDir dir;
  CapturedLog log;
  TransferMetadata(TaggedWma(dir), dir.File("out.mp3"), log.Sink());
  EXPECT_EQ(log.text, "Failed to open destination file for metadata transfer.\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.mp3")));
}

}  // namespace
}  // namespace quorvane
