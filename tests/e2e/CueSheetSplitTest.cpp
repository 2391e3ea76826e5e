/*
 * Checks how the converter cuts a disc image into tracks by its cue sheet, whether that lies
 * beside the image or inside it. A test makes an image with sox, writes a sheet next to it, runs
 * the program through Convert and compares the decoded tracks with the image byte by byte, or with
 * shnsplit's cut of the same sheet. Tags and pictures are read back with mutagen. Times in a sheet
 * are minutes:seconds:frames with 75 frames to the second, so at 44.1 kHz a frame is 588 samples,
 * or 2352 bytes of 16-bit stereo; the expected sizes below are built from these numbers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommandLineTest.h"

namespace quorvane::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps line ends and non-UTF-8 bytes as given. The stream is a temporary that closes
// at the end of the statement, so the text is on disk before a program is started to read it.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Sorted, because a directory is listed in no fixed order and the tests match names by position.
// Names starting with a dot are included, which the test of a stopped run needs to find leftover
// temporaries. A folder that does not exist gives an empty list.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

Bytes Joined(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// What mutagen reads of a file's tags, one "NAME=value" line per value, names in upper case.
std::string TagLines(const std::string& path) {
  // The easy mode gives MP3 tags readable names such as "title" in place of frame codes, so the
  // same expectations serve MP3 and FLAC. A file without tags makes the script fail, which shows
  // as a non-zero exit code.
  const auto r = RunProcess({"/usr/bin/python3", "-c", R"(
import sys, mutagen
f = mutagen.File(sys.argv[1], easy=True)
for k in sorted(f.tags.keys()):
    for v in f.tags[k]:
        print(k.upper() + "=" + str(v))
)", path});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  return r.output;
}

// Splits a WAV image with shnsplit into "NN.wav" files in `folder` ("00.wav" for the audio
// before the first track).
void Shnsplit(const std::string& sheet, const std::string& image, const std::string& folder) {
  std::filesystem::create_directories(folder);
  const auto r = RunProcess({"shnsplit", "-q", "-f", sheet, "-t", "%n", "-d", folder, "-o", "wav", image});
  // ASSERT_EQ leaves this helper but not the test that called it; after a failed split the test
  // goes on and finds too few files to compare with.
  ASSERT_EQ(r.exitCode, 0) << r.errors;
}

// Adds two makers to the command-line fixture, one for images and one for sheets. Both put their
// file straight into the test's folder, so a sheet's FILE line can give the bare image name.
class CueSheetSplitTest : public CommandLineTest {
 protected:
  // A 44.1 kHz stereo image whose every sample differs from its neighbours, so that a split a
  // sample off shows.
  std::string Image(const std::string& name, int seconds) const {
    const auto path = dir.File(name);
    // One channel is a rising sine and the other noise. With -R sox seeds its random numbers the
    // same way each time, so a failure can be repeated with the same samples.
    const auto r = RunProcess({"sox", "-V1", "-R", "-n", "-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer",
                               path, "synth", std::to_string(seconds), "sine", "200-1800", "whitenoise", "vol",
                               "0.5"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    return path;
  }
  // Writes the sheet under the given name and returns its full path, ready to be passed to Convert
  // or to another program.
  std::string Sheet(const std::string& name, const std::string& text) const {
    WriteText(dir.File(name), text);
    return dir.File(name);
  }
};

// One sheet for the comparison with shnsplit. The name becomes part of the test's name, so it must
// be unique and hold letters, digits or underscores only. The extra arguments go to the converter,
// not to shnsplit.
struct SplitCase {
  const char* name;
  std::string sheet;
  std::vector<const char*> extraArguments;
};

class ShnsplitAgreementTest : public CueSheetSplitTest, public testing::WithParamInterface<SplitCase> {};

// Every FLAC track decodes to exactly the samples of shnsplit's track of the same number.
TEST_P(ShnsplitAgreementTest, FlacTracksHoldShnsplitsSamples) {
  // The image has to outlast the last INDEX of the sheets below, 00:15:74, with audio left for the
  // last track.
  const std::string image = Image("disc.wav", 24);
  const std::string sheet = Sheet("disc.cue", GetParam().sheet);
  Shnsplit(sheet, image, dir.File("shn"));
  std::vector<std::string> arguments{"-f", "flac", "-o", Folder("out"), sheet};
  for (const char* extra : GetParam().extraArguments) arguments.emplace_back(extra);
  const auto r = Convert(arguments);
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  std::vector<std::string> expected = FilesIn(dir.File("shn"));
  const bool hidden = std::find(arguments.begin(), arguments.end(), "--hidden-track") != arguments.end();
  // shnsplit writes the audio before track 1 as 00.wav, but the converter leaves it out unless
  // --hidden-track is given, so it is struck from the expected list too. Where there is no such
  // file, the line changes nothing.
  if (!hidden) expected.erase(std::remove(expected.begin(), expected.end(), "00.wav"), expected.end());
  const std::vector<std::string> ours = FilesIn(dir.File("out"));
  // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(ours.size(), expected.size()) << r.output;
  std::vector<Bytes> tracks;
  for (std::size_t index = 0; index < ours.size(); ++index) {
    // Two characters are the track number; the rest of the names differs, .flac against .wav.
    EXPECT_EQ(ours[index].substr(0, 2), expected[index].substr(0, 2));
    tracks.push_back(DecodeWithFfmpeg(dir.File("out/" + ours[index])));
    // Compared with == inside EXPECT_TRUE, as EXPECT_EQ would print the contents of both vectors
    // when they differ. The sizes in the message tell a shifted cut from a wrong length.
    EXPECT_TRUE(tracks.back() == WavDataBytes(dir.File("shn/" + expected[index])))
        << ours[index] << ": " << tracks.back().size() << " bytes against "
        << WavDataBytes(dir.File("shn/" + expected[index])).size();
  }
  // With the hidden track kept, nothing of the image may be missing or doubled. In the case that
  // drops it, the first 3 seconds and 11 frames are left out, so this would not hold.
  if (hidden) {
    EXPECT_TRUE(Joined(tracks) == WavDataBytes(image)) << "the tracks joined are not the image";
  }
}

// Plain and Pregaps have the same INDEX 01 times, so the INDEX 00 lines must not move a cut. Track
// 2 starts at 00:07:33, which is 7 * 75 + 33 = 558 frames, or sample 328104. Frame 74 in 00:15:74
// is the last one of its second. The two hidden-track cases share one sheet and differ in the
// option alone.
INSTANTIATE_TEST_SUITE_P(
    Sheets, ShnsplitAgreementTest,
    testing::Values(
        SplitCase{"Plain",
                  "FILE \"disc.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  INDEX 01 00:07:33\n"
                  " TRACK 03 AUDIO\n  INDEX 01 00:15:74\n",
                  {}},
        SplitCase{"Pregaps",
                  "FILE \"disc.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  INDEX 00 00:05:01\n"
                  "  INDEX 01 00:07:33\n TRACK 03 AUDIO\n  INDEX 00 00:14:00\n  INDEX 01 00:15:74\n",
                  {}},
        SplitCase{"HiddenTrackDropped",
                  "FILE \"disc.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 00 00:00:00\n  INDEX 01 00:03:11\n TRACK 02 AUDIO\n"
                  "  INDEX 01 00:12:40\n",
                  {}},
        SplitCase{"HiddenTrackKept",
                  "FILE \"disc.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 00 00:00:00\n  INDEX 01 00:03:11\n TRACK 02 AUDIO\n"
                  "  INDEX 01 00:12:40\n",
                  {"--hidden-track"}}),
    [](const testing::TestParamInfo<SplitCase>& tested) { return tested.param.name; });

TEST_F(CueSheetSplitTest, SeveralFilesJoinToTheirImages) {
  const std::string first = Image("one.wav", 6);
  const std::string second = Image("two.wav", 5);
  // Track 2's pregap lies at the end of the first file: it belongs to track 1.
  const std::string sheet = Sheet("disc.cue",
                                  "FILE \"one.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
                                  "  INDEX 00 00:04:00\nFILE \"two.wav\" WAVE\n  INDEX 01 00:00:00\n TRACK 03 AUDIO\n"
                                  "  INDEX 01 00:02:17\n");
  const auto r = Convert({"-f", "flac", "-o", Folder("out"), sheet});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  // The sheet gives no titles, so the names are the track numbers alone.
  ASSERT_EQ(FilesIn(dir.File("out")), (std::vector<std::string>{"01.flac", "02.flac", "03.flac"}));
  // Track 1 must hold the first file whole: its own 4 seconds and the 2 seconds of track 2's
  // pregap.
  EXPECT_TRUE(DecodeWithFfmpeg(dir.File("out/01.flac")) == WavDataBytes(first));
  EXPECT_TRUE(Joined({DecodeWithFfmpeg(dir.File("out/02.flac")), DecodeWithFfmpeg(dir.File("out/03.flac"))}) ==
              WavDataBytes(second));
  // Track 2 runs from the start of the second file to 00:02:17, which is 167 frames or 98196
  // samples. This pins the cut between tracks 2 and 3, which the joined comparison above cannot
  // see.
  EXPECT_EQ(ReadAudioFacts(dir.File("out/02.flac")).samples, (2 * 75 + 17) * 588);
}

// An MP3 image: each track seeks by reading on from where the tracks before it were read,
// and lands on the same samples as a reading of the whole image.
TEST_F(CueSheetSplitTest, TracksOfAnMp3ImageJoinToTheImageDecodedWhole) {
  const std::string wave = Image("source.wav", 40);
  const auto encoded = RunProcess({"ffmpeg", "-v", "error", "-y", "-i", wave, "-c:a", "libmp3lame", "-b:a", "128k",
                                   dir.File("disc.mp3")});
  ASSERT_EQ(encoded.exitCode, 0) << encoded.errors;
  const std::string sheet = Sheet("disc.cue",
                                  "FILE \"disc.mp3\" MP3\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
                                  "  INDEX 01 00:11:40\n TRACK 03 AUDIO\n  INDEX 00 00:20:00\n  INDEX 01 00:23:01\n"
                                  " TRACK 04 AUDIO\n  INDEX 01 00:35:74\n");
  // One job takes the tracks one after the other, which is what lets a track read on from where
  // the one before it ended.
  const auto split = Convert({"-j", "1", "-f", "wav", "-o", Folder("tracks"), sheet});
  ASSERT_EQ(split.exitCode, 0) << split.output << split.errors;
  // The reference is the MP3 decoded whole by the same program, not the WAV it was made from: MP3
  // is lossy, so the samples of the two differ.
  const auto whole = Convert({"-f", "wav", "-o", Folder("whole"), dir.File("disc.mp3")});
  ASSERT_EQ(whole.exitCode, 0) << whole.output << whole.errors;
  const std::vector<std::string> tracks = FilesIn(dir.File("tracks"));
  ASSERT_EQ(tracks.size(), 4u) << split.output;
  std::vector<Bytes> parts;
  for (const auto& track : tracks) parts.push_back(WavDataBytes(dir.File("tracks/" + track)));
  // Track 2 lasts from 00:11:40 to track 3's INDEX 01 at 00:23:01, passing over its INDEX 00: 1726
  // - 865 = 861 frames, or 2025072 bytes. Without this check, a cut at the wrong place would still
  // join to the whole.
  EXPECT_EQ(parts[1].size(), ((23u * 75 + 1) - (11u * 75 + 40)) * 588 * 4);
  EXPECT_TRUE(Joined(parts) == WavDataBytes(dir.File("whole/disc.wav")));
}

// Each track leaves out something the disc's lines supply: track 1 has no SONGWRITER and track 2
// no PERFORMER. The slash in the first title cannot stand in a file name. With the 8-second image
// that both tests using this sheet make, each track lasts 4 seconds.
const char kTaggedSheet[] =
    "REM GENRE Ambient\nREM DATE 2001\nREM COMMENT \"from the sheet\"\nREM DISCNUMBER 2\n"
    "PERFORMER \"Album Artist\"\nTITLE \"The Album\"\nSONGWRITER \"Everyone\"\n"
    "FILE \"disc.wav\" WAVE\n TRACK 01 AUDIO\n  TITLE \"First / Last\"\n  PERFORMER \"Soloist\"\n"
    "  ISRC GBAYE0000001\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  TITLE \"Second\"\n  SONGWRITER \"Her\"\n"
    "  INDEX 01 00:04:00\n";

TEST_F(CueSheetSplitTest, TracksAreNamedAndTaggedFromTheSheet) {
  Image("disc.wav", 8);
  const std::string sheet = Sheet("disc.cue", kTaggedSheet);
  // No -o here, so the tracks are expected beside the sheet.
  const auto r = Convert({"-f", "flac", sheet});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  // The slash becomes an underscore in the file name, while the TITLE tag checked below keeps it.
  EXPECT_TRUE(std::filesystem::exists(dir.File("01 First _ Last.flac"))) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir.File("02 Second.flac"))) << r.output;
  const std::string first = TagLines(dir.File("01 First _ Last.flac"));
  for (const char* line : {"TITLE=First / Last", "ARTIST=Soloist", "ALBUM=The Album", "ALBUMARTIST=Album Artist",
                           "COMPOSER=Everyone", "ISRC=GBAYE0000001", "DATE=2001", "GENRE=Ambient", "TRACKNUMBER=1",
                           "TRACKTOTAL=2", "DISCNUMBER=2"})
    EXPECT_TRUE(Contains(first, std::string(line) + "\n")) << line << " not in\n" << first;
  // Track 2 has a SONGWRITER of its own, which must win over the disc's "Everyone" as COMPOSER.
  const std::string second = TagLines(dir.File("02 Second.flac"));
  for (const char* line : {"TITLE=Second", "ARTIST=Album Artist", "COMPOSER=Her", "TRACKNUMBER=2"})
    EXPECT_TRUE(Contains(second, std::string(line) + "\n")) << line << " not in\n" << second;
}

TEST_F(CueSheetSplitTest, Mp3TracksCarryTheirDelayAndPaddingForGaplessPlay) {
  Image("disc.wav", 8);
  const std::string sheet = Sheet("disc.cue", kTaggedSheet);
  // A variable-bitrate MP3 carries the Info frame that states the encoder's delay and padding.
  const auto r = Convert({"-f", "mp3", "--vbr", "32:320", "-o", Folder("out"), sheet});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  // ffmpeg trims the delay and padding the Info frame states; what is left is the track.
  EXPECT_EQ(DecodeWithFfmpeg(dir.File("out/01 First _ Last.mp3")).size(), 4u * 75 * 588 * 4);
  // 4 seconds are 300 frames of 588 samples, or 705600 bytes. An MP3 frame holds 1152 samples and
  // 176400 is no multiple of that, so the length can only be exact if the padding is stated and
  // trimmed.
  EXPECT_EQ(DecodeWithFfmpeg(dir.File("out/02 Second.mp3")).size(), 4u * 75 * 588 * 4);
  // ID3 keeps the track number and the total in one field, hence 1/2 here where the FLAC test
  // looks for TRACKNUMBER and TRACKTOTAL.
  const std::string tags = TagLines(dir.File("out/01 First _ Last.mp3"));
  EXPECT_TRUE(Contains(tags, "TITLE=First / Last\n")) << tags;
  EXPECT_TRUE(Contains(tags, "ALBUMARTIST=Album Artist\n")) << tags;
  EXPECT_TRUE(Contains(tags, "TRACKNUMBER=1/2\n")) << tags;
}

TEST_F(CueSheetSplitTest, TheImageTagsAndCoverFillWhatTheSheetLacks) {
  const std::string wav = Image("disc.wav", 6);
  const std::string image = dir.File("disc.flac");
  ASSERT_EQ(RunProcess({"ffmpeg", "-v", "error", "-i", wav, "-metadata", "ARTIST=Image Artist", "-metadata",
                        "ALBUM=Image Album", "-metadata", "GENRE=Jazz", image})
                .exitCode,
            0);
  // With the WAV gone, disc.flac with its tags is the one image left in the folder.
  std::filesystem::remove(wav);
  // A stub of 13 bytes is enough, as the test counts the pictures and does not look into them. The
  // upper-case extension checks that the cover is found whatever its case.
  WriteFileBytes(dir.File("Cover.JPG"), {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 0xFF, 0xD9});
  const std::string sheet = Sheet("disc.cue",
                                  "FILE \"disc.flac\" WAVE\n TRACK 01 AUDIO\n  TITLE \"A\"\n  INDEX 01 00:00:00\n"
                                  " TRACK 02 AUDIO\n  TITLE \"B\"\n  INDEX 01 00:03:00\n");
  const auto r = Convert({"-f", "flac", "-o", Folder("out"), sheet});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  const std::string tags = TagLines(dir.File("out/02 B.flac"));
  // TITLE comes from the sheet; artist, album and genre stand in the image alone, so they must
  // have been carried over from there.
  for (const char* line : {"TITLE=B", "ARTIST=Image Artist", "ALBUM=Image Album", "GENRE=Jazz"})
    EXPECT_TRUE(Contains(tags, std::string(line) + "\n")) << line << " not in\n" << tags;
  const auto pictures = RunProcess({"/usr/bin/python3", "-c",
                                    "import sys, mutagen.flac; print(len(mutagen.flac.FLAC(sys.argv[1]).pictures))",
                                    dir.File("out/02 B.flac")});
  EXPECT_EQ(pictures.output, "1\n") << pictures.errors;
}

// A sheet written for the WAV a disc was ripped to finds the image under another extension
// or case, and the image is not converted whole beside its tracks.
TEST_F(CueSheetSplitTest, TheSheetFindsItsImageUnderAnotherNameAndTheImageIsNotConvertedWhole) {
  const std::string wav = Image("rip.wav", 6);
  ASSERT_EQ(RunProcess({"ffmpeg", "-v", "error", "-i", wav, dir.File("Rip.FLAC")}).exitCode, 0);
  std::filesystem::remove(wav);
  // The FILE line is wrong in three ways: it has a Windows folder, another case and another
  // extension than Rip.FLAC.
  Sheet("rip.cue", "FILE \"C:\\Music\\rip.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
                   "  INDEX 01 00:02:00\n");
  // The search goes through the whole test folder, so it meets the sheet and the image, and also
  // Config.ini and the output folder, which must not make the run fail.
  const auto r = Convert({"-r", "-f", "wav", "-o", Folder("out"), dir.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  // The exact list matters: an image also converted whole would add a third file.
  EXPECT_EQ(FilesIn(dir.File("out")), (std::vector<std::string>{"01.wav", "02.wav"})) << r.output;
}

TEST_F(CueSheetSplitTest, EmbeddedSheetsSplitTheImageThatHoldsThem) {
  const std::string wav = Image("disc.wav", 12);
  const std::string text =
      "FILE \"disc.wav\" WAVE\n TRACK 01 AUDIO\n  TITLE \"One\"\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
      "  TITLE \"Two\"\n  INDEX 00 00:04:00\n  INDEX 01 00:05:12\n TRACK 03 AUDIO\n  TITLE \"Three\"\n"
      "  INDEX 01 00:09:00\n";
  const std::string sheet = Sheet("disc.cue", text);
  Shnsplit(sheet, wav, dir.File("shn"));
  // The holders lie in folders of their own, away from disc.cue, so the program can get the tracks
  // only from the sheet inside the image.
  const std::string inBlock = dir.File("block/disc.flac");
  const std::string inTag = dir.File("tag/disc.flac");
  for (const auto& image : {inBlock, inTag}) {
    std::filesystem::create_directories(std::filesystem::path(image).parent_path());
    ASSERT_EQ(RunProcess({"flac", "-s", "-o", image, wav}).exitCode, 0);
  }
  // A FLAC cuesheet block stores track positions but no titles, so this image must give bare
  // numbers as names. The CUESHEET tag holds the sheet's full text, and its tracks are named by
  // title.
  ASSERT_EQ(RunProcess({"metaflac", "--import-cuesheet-from=" + sheet, inBlock}).exitCode, 0);
  ASSERT_EQ(RunProcess({"metaflac", "--set-tag-from-file=CUESHEET=" + sheet, inTag}).exitCode, 0);
  // A WavPack's APE tag, its sheet beside a cover.
  const std::string inApeTag = dir.File("ape/disc.wv");
  std::filesystem::create_directories(dir.File("ape"));
  ASSERT_EQ(RunProcess({"ffmpeg", "-v", "error", "-i", wav, "-c:a", "wavpack", inApeTag}).exitCode, 0);
  // The tag holds a binary cover of more than 4096 bytes with zero bytes in it as well as the
  // sheet, so a reader has to get past or around it to find the text.
  ASSERT_EQ(RunProcess({"/usr/bin/python3", "-c", R"PY(
import sys
from mutagen.apev2 import APEv2, APEValue, BINARY
tag = APEv2()
tag["Cover Art (Front)"] = APEValue(b"cover.png\0\x89PNG\r\n\x1a\n" + bytes(4096), BINARY)
tag["CUESHEET"] = open(sys.argv[2], encoding="utf-8").read()
tag.save(sys.argv[1])
)PY",
                        inApeTag, sheet})
                .exitCode,
            0);
  // An image and the file names expected from it, in sorted order, so that a name's position plus
  // one is its track number.
  struct Holder {
    std::string image;
    std::vector<std::string> names;
  };
  for (const auto& holder : {Holder{inBlock, {"01.flac", "02.flac", "03.flac"}},
                             Holder{inTag, {"01 One.flac", "02 Two.flac", "03 Three.flac"}},
                             Holder{inApeTag, {"01 One.flac", "02 Two.flac", "03 Three.flac"}}}) {
    SCOPED_TRACE(holder.image);
    // Named after the holder's folder, as in out-block or out-tag. With one folder for all three,
    // the tag and APE images would want the same names and the later tracks would be renamed.
    const std::string out = Folder("out-" + std::filesystem::path(holder.image).parent_path().filename().string());
    const auto r = Convert({"-f", "flac", "-o", out, holder.image});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
    ASSERT_EQ(FilesIn(out), holder.names) << r.output;
    for (std::size_t index = 0; index < holder.names.size(); ++index) {
      // The zero in front of the number is fixed, which suits a sheet of fewer than ten tracks.
      EXPECT_TRUE(DecodeWithFfmpeg(out + "/" + holder.names[index]) ==
                  WavDataBytes(dir.File("shn/0" + std::to_string(index + 1) + ".wav")))
          << holder.names[index];
    }
  }
}

// Rippers often embed the sheet they also write beside the image: the disc is split once.
TEST_F(CueSheetSplitTest, AnImageWithItsSheetBothInsideAndBesideIsSplitOnce) {
  const std::string wav = Image("disc.wav", 6);
  const std::string sheet = Sheet("disc.cue",
                                  "FILE \"disc.flac\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
                                  "  INDEX 01 00:03:00\n");
  ASSERT_EQ(RunProcess({"flac", "-s", "-o", dir.File("disc.flac"), wav}).exitCode, 0);
  std::filesystem::remove(wav);
  ASSERT_EQ(RunProcess({"metaflac", "--set-tag-from-file=CUESHEET=" + sheet, dir.File("disc.flac")}).exitCode, 0);
  // The sheet and the image are both named on the command line, so the disc is offered once by
  // each, and the image carries the sheet a second time. A second split would show as renamed
  // files such as 01_001.wav, and a whole conversion as disc.wav.
  const auto r = Convert({"-r", "-f", "wav", "-o", Folder("out"), sheet, dir.File("disc.flac")});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  EXPECT_EQ(FilesIn(dir.File("out")), (std::vector<std::string>{"01.wav", "02.wav"})) << r.output;
}

TEST_F(CueSheetSplitTest, LegacyEncodedSheetsTagInUnicode) {
  Image("disc.wav", 4);
  // Windows-1251: "Кино" and the title "Группа крови", with more text for the detector.
  const std::string sheet =
      Sheet("disc.cue",
            "PERFORMER \"\xCA\xE8\xED\xEE\"\nTITLE \"\xC7\xE2\xE5\xE7\xE4\xE0 \xEF\xEE \xE8\xEC\xE5\xED\xE8 "
            "\xD1\xEE\xEB\xED\xF6\xE5\"\nFILE \"disc.wav\" WAVE\n TRACK 01 AUDIO\n  TITLE \"\xC3\xF0\xF3\xEF\xEF\xE0 "
            "\xEA\xF0\xEE\xE2\xE8\"\n  INDEX 01 00:00:00\n");
  const auto r = Convert({"-f", "flac", "-o", Folder("out"), sheet});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  // The first title in UTF-8, as the file name must have it. Since the list of files has to match
  // exactly, a wrong guess at the encoding fails here before the tags are read.
  const std::string name = "01 \xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0 \xD0\xBA\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB8";
  ASSERT_EQ(FilesIn(dir.File("out")), std::vector<std::string>{name + ".flac"});
  EXPECT_TRUE(Contains(TagLines(dir.File("out/" + name + ".flac")), "ARTIST=\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE\n"));
}

// At rates other than 44.1 kHz a frame of 1/75 s is rate/75 samples (640 at 48 kHz); a split
// lands on the sample at or after the sheet's time, and the tracks still join to the image.
class OddRateTest : public CueSheetSplitTest, public testing::WithParamInterface<int> {};

TEST_P(OddRateTest, TracksJoinToTheImageAndStartOnTheirSample) {
  const int rate = GetParam();
  const std::string image = dir.File("disc.wav");
  ASSERT_EQ(RunProcess({"sox", "-V1", "-R", "-n", "-r", std::to_string(rate), "-c", "2", "-b", "24", "-e",
                        "signed-integer", image, "synth", "5", "sine", "100-3000", "whitenoise", "vol", "0.5"})
                .exitCode,
            0);
  const std::string sheet = Sheet("disc.cue",
                                  "FILE \"disc.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
                                  "  INDEX 01 00:01:01\n TRACK 03 AUDIO\n  INDEX 01 00:03:74\n");
  const auto r = Convert({"-f", "flac", "-o", Folder("out"), sheet});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  // Adding 74 before dividing by 75 rounds up to the next whole sample. 00:01:01 is 76 frames: at
  // 48000 Hz exactly sample 48640, at 32000 Hz 32426.67, so the track starts at 32427.
  const std::int64_t second = (76LL * rate + 74) / 75;
  // 00:03:74 is 299 frames. At 32000 Hz that is 127573.33, rounded up to 127574, which leaves
  // 95147 samples for track 2. The cut is rounded from the start of the image and not from the
  // track's length, so errors do not add up.
  const std::int64_t third = ((3 * 75 + 74) * static_cast<std::int64_t>(rate) + 74) / 75;
  EXPECT_EQ(ReadAudioFacts(dir.File("out/01.flac")).samples, second);
  EXPECT_EQ(ReadAudioFacts(dir.File("out/02.flac")).samples, third - second);
  // sox puts the three tracks behind one another and writes bare samples, so that headers play no
  // part in the comparison with the image.
  const auto joined = RunProcess({"sox", dir.File("out/01.flac"), dir.File("out/02.flac"), dir.File("out/03.flac"),
                                  "-t", "raw", "-"});
  const auto whole = RunProcess({"sox", image, "-t", "raw", "-"});
  EXPECT_TRUE(joined.output == whole.output) << joined.output.size() << " bytes against " << whole.output.size();
}

// 32000 is the one rate here that 75 does not divide, so it is the case that tests the rounding;
// the others have whole frames, such as 147 samples at 11025 Hz.
INSTANTIATE_TEST_SUITE_P(Rates, OddRateTest, testing::Values(48000, 96000, 22050, 32000, 11025));

TEST_F(CueSheetSplitTest, AFifoNamedAsASheetIsRefusedWithoutBlocking) {
  Image("disc.wav", 3);
  // Opening a FIFO to read waits until some process opens it to write, and here none does. A
  // program that opened it without looking first would hang until Convert's time bound fails the
  // test.
  ASSERT_EQ(mkfifo(dir.File("disc.cue").c_str(), 0600), 0);
  const auto r = Convert({"-f", "flac", "-o", Folder("out"), dir.File("disc.cue")});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(Contains(r.output, "not a regular file")) << r.output << r.errors;
}

// Ctrl+C while a disc is split: every track written before holds exactly its range, the track
// being written is kept as the part converted, no temporary is left and the rest is left out.
TEST_F(CueSheetSplitTest, AStopMidDiscKeepsTheTracksWrittenWhole) {
  const std::string image = Image("disc.wav", 60);
  std::string text = "FILE \"disc.wav\" WAVE\n";
  // Thirty tracks of 2 seconds, the last starting at 58 s. Seconds are padded to two digits by
  // hand; minutes and track numbers are not.
  for (int track = 1; track <= 30; ++track) {
    const int start = (track - 1) * 2;
    text += " TRACK " + std::to_string(track) + " AUDIO\n  INDEX 01 " + std::to_string(start / 60) + ":" +
            (start % 60 < 10 ? "0" : "") + std::to_string(start % 60) + ":00\n";
  }
  const std::string sheet = Sheet("disc.cue", text);
  const std::string out = Folder("out");
  // Started in the background, since the signal has to arrive while it runs. With one job the
  // tracks are written in order, so no more than the last file can be incomplete.
  BackgroundProcess process(Command({"-f", "flac", "-j", "1", "-o", out, sheet}));
  const auto bound = std::chrono::steady_clock::now() + kTimeBound;
  // Waits until three names are in the folder, a temporary included if there is one, so the stop
  // falls in the middle of the disc. The bound ends the wait if the program writes nothing.
  while (FilesIn(out).size() < 3 && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  process.Signal(SIGINT);
  const auto r = process.Wait(kTimeBound);
  ASSERT_TRUE(r);
  // 130 is 128 plus the number of SIGINT, 2, the usual code for a program ended by Ctrl+C.
  EXPECT_EQ(r->exitCode, 130) << r->output << r->errors;
  const std::vector<std::string> written = FilesIn(out);
  ASSERT_GE(written.size(), 3u);
  // Had all 30 tracks been written, the signal would have stopped nothing and the checks below
  // would prove little.
  ASSERT_LT(written.size(), 30u) << "the stop came after the end";
  const Bytes whole = WavDataBytes(image);
  const std::size_t trackBytes = 2 * 44100 * 4;
  for (std::size_t index = 0; index < written.size(); ++index) {
    EXPECT_NE(written[index].front(), '.') << "a temporary is left: " << written[index];
    const Bytes decoded = DecodeWithFfmpeg(out + "/" + written[index]);
    // Track number index + 1 starts at index * 352800 bytes, 2 seconds of 16-bit stereo. The slice
    // is as long as the decoded file, so the last track may be short but must match the start of
    // its range.
    const Bytes range(whole.begin() + static_cast<std::ptrdiff_t>(index * trackBytes),
                      whole.begin() + static_cast<std::ptrdiff_t>(index * trackBytes + decoded.size()));
    EXPECT_TRUE(decoded == range) << written[index];
    // The last file is left out of the length check because it may be the part converted when the
    // stop came.
    if (index + 1 < written.size()) {
      EXPECT_EQ(decoded.size(), trackBytes) << written[index];
    }
  }
}

// A sheet that must be refused, and a piece of the message the output must contain. The name
// becomes part of the test's name.
struct BrokenSheet {
  const char* name;
  std::string sheet;
  const char* says;
};

class BrokenSheetTest : public CueSheetSplitTest, public testing::WithParamInterface<BrokenSheet> {};

TEST_P(BrokenSheetTest, FailsWithItsLineAndWritesNothing) {
  Image("disc.wav", 5);
  const std::string sheet = Sheet("disc.cue", GetParam().sheet);
  const std::string out = Folder("out");
  const auto r = Convert({"-f", "flac", "-o", out, sheet});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(Contains(r.output, GetParam().says)) << r.output << r.errors;
  // Checked for sheets whose first track is sound too: in TimePastTheEnd the mistake is in track
  // 2, yet track 1 must not be written either.
  EXPECT_TRUE(FilesIn(out).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, BrokenSheetTest,
    testing::Values(
        BrokenSheet{"TimePastTheEnd",
                    "FILE \"disc.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
                    "  INDEX 01 00:06:00\n",
                    "disc.cue: Converting failed: line 5: INDEX 01 00:06:00 lies past the end"},
        BrokenSheet{"TimesOutOfOrder",
                    "FILE \"disc.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:03:00\n TRACK 02 AUDIO\n"
                    "  INDEX 01 00:02:00\n",
                    "line 5: INDEX 01 00:02:00 comes before"},
        BrokenSheet{"MissingImage", "TITLE x\nFILE \"gone.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
                    "line 2: the image \"gone.wav\" is not beside the sheet"},
        BrokenSheet{"NoTrack", "FILE \"disc.wav\" WAVE\n", "line 1: the sheet has no TRACK"}),
    [](const testing::TestParamInfo<BrokenSheet>& tested) { return tested.param.name; });

TEST_F(CueSheetSplitTest, DryRunShowsTheChosenTracksAndWritesNothing) {
  Image("disc.wav", 10);
  std::string text = "FILE \"disc.wav\" WAVE\n";
  for (int track = 1; track <= 8; ++track) {
    // Track n starts at n seconds, so the times stay in order and within the 10-second image. The
    // fixed zeros suit single digits.
    text += " TRACK 0" + std::to_string(track) + " AUDIO\n  TITLE \"T" + std::to_string(track) + "\"\n  INDEX 01 00:0" +
            std::to_string(track) + ":00\n";
  }
  const std::string sheet = Sheet("disc.cue", text);
  const std::string out = Folder("out");
  // The list mixes a single number with a range whose ends both count: 2 and 5 to 7 make four
  // tracks, the number the plan must state.
  const auto r = Convert({"-n", "--tracks", "2,5-7", "-f", "mp3", "-o", out, sheet});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  for (const char* name : {"02 T2.mp3", "05 T5.mp3", "06 T6.mp3", "07 T7.mp3"})
    EXPECT_TRUE(Contains(r.output, out + "/" + name + ": new file")) << name << " not in\n" << r.output;
  EXPECT_FALSE(Contains(r.output, "T1.mp3"));
  EXPECT_FALSE(Contains(r.output, "T8.mp3"));
  EXPECT_TRUE(Contains(r.output, "Plan: 4 to convert")) << r.output;
  EXPECT_TRUE(FilesIn(out).empty());
}

}  // namespace
}  // namespace quorvane::test
