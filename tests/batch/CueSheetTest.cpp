/*
 * Checks the way from the bytes of a cue sheet to sample positions. DecodeSheetText turns a sheet
 * in one of several encodings into UTF-8, and ParseCueSheet reads that text into a CueSheet of
 * files and tracks, or fails with a line number and a message. Track starts are kept as CueFrames,
 * 75 to the second, which CueFramesToMediaTime converts for the media graph.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/CueSheet.h"
#include "batch/CueText.h"
#include "batch/SheetTracks.h"

namespace quorvane {
namespace {

// TITLE and PERFORMER appear both above the first TRACK, where they belong to the album, and below
// one, where they belong to that track. The sheet also mixes quoted and bare values and ends its
// lines with CR LF, none of which may show up in a field.
const char kAlbum[] =
    "REM GENRE \"Art Rock\"\r\n"
    "REM DATE 1999\r\n"
    "REM DISCNUMBER 2\r\n"
    "REM TOTALDISCS 3\r\n"
    "REM COMMENT \"ExactAudioCopy v1.6\"\r\n"
    "PERFORMER \"The Band\"\r\n"
    "TITLE \"An Album\"\r\n"
    "FILE \"disc.wav\" WAVE\r\n"
    "  TRACK 01 AUDIO\r\n"
    "    TITLE \"Opening\"\r\n"
    "    PERFORMER \"Guest\"\r\n"
    "    SONGWRITER \"Writer\"\r\n"
    "    ISRC USABC9900001\r\n"
    "    INDEX 01 00:00:32\r\n"
    "  TRACK 02 AUDIO\r\n"
    "    TITLE Unquoted title words\r\n"
    "    FLAGS DCP\r\n"
    "    INDEX 00 03:58:70\r\n"
    "    INDEX 01 04:01:00\r\n";

TEST(CueSheetTest, ReadsAlbumAndTrackFields) {
  CueSheet sheet;
  CueSheetError error;
  ASSERT_TRUE(ParseCueSheet(kAlbum, sheet, error)) << error.line << ": " << error.message;
  EXPECT_EQ(sheet.title, "An Album");
  EXPECT_EQ(sheet.performer, "The Band");
  EXPECT_EQ(sheet.genre, "Art Rock");
  EXPECT_EQ(sheet.date, "1999");
  EXPECT_EQ(sheet.comment, "ExactAudioCopy v1.6");
  EXPECT_EQ(sheet.disc, 2);
  EXPECT_EQ(sheet.discTotal, 3);
  ASSERT_EQ(sheet.files.size(), 1u);
  EXPECT_EQ(sheet.files[0].name, "disc.wav");
  ASSERT_EQ(sheet.tracks.size(), 2u);
  EXPECT_EQ(sheet.tracks[0].title, "Opening");
  EXPECT_EQ(sheet.tracks[0].performer, "Guest");
  EXPECT_EQ(sheet.tracks[0].songwriter, "Writer");
  EXPECT_EQ(sheet.tracks[0].isrc, "USABC9900001");
  // INDEX times are minutes:seconds:frames, so 00:00:32 is 32 frames, less than half a second.
  EXPECT_EQ(sheet.tracks[0].start, 32);
  EXPECT_EQ(sheet.tracks[1].title, "Unquoted title words");
  // The pregap (INDEX 00) is not where a track starts.
  EXPECT_EQ(sheet.tracks[1].start, (4 * 60 + 1) * 75);
  EXPECT_EQ(sheet.tracks[1].startLine, 19);
}

// A track belongs to the FILE in force at its INDEX 01, not at its TRACK command. Times start
// afresh with each FILE, so 00:00:00 in two.wav may follow 02:00:00 in one.wav without counting as
// out of order.
TEST(CueSheetTest, TracksOfSeveralFilesKeepTheirOwnFile) {
  const std::string text =
      "FILE \"one.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  INDEX 00 02:00:00\n"
      "FILE \"two.wav\" WAVE\n  INDEX 01 00:00:00\n TRACK 03 AUDIO\n  INDEX 01 01:00:00\n";
  CueSheet sheet;
  CueSheetError error;
  ASSERT_TRUE(ParseCueSheet(text, sheet, error)) << error.message;
  ASSERT_EQ(sheet.tracks.size(), 3u);
  EXPECT_EQ(sheet.tracks[0].file, 0u);
  // Track 2's pregap lies in the first file, its INDEX 01 in the second.
  EXPECT_EQ(sheet.tracks[1].file, 1u);
  EXPECT_EQ(sheet.tracks[1].start, 0);
  EXPECT_EQ(sheet.tracks[2].file, 1u);
}

// When something is absent, line points at the nearest command to blame: a track without INDEX 01
// is reported at its TRACK line, a sheet without tracks at its last line, and an empty text at 0.
struct BadSheet {
  const char* name;
  std::string text;
  int line;
  // Only a part of the message, so the rest of its wording may change without breaking the test.
  const char* says;
};

class BadSheetTest : public testing::TestWithParam<BadSheet> {};

TEST_P(BadSheetTest, FailsWithTheLineAndWhatIsWrong) {
  CueSheet sheet;
  CueSheetError error;
  EXPECT_FALSE(ParseCueSheet(GetParam().text, sheet, error));
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_NE(error.message.find(GetParam().says), std::string::npos) << error.message;
}

// The time cases sit right at the limits: 60 seconds and 75 frames are each one too many. In
// TimesOutOfOrder, 02:59:74 is frame 13499 and 03:00:00 is frame 13500, so a step back of a single
// frame is already refused. PregapAfterStart shows that the order also holds within one track.
INSTANTIATE_TEST_SUITE_P(
    Sheets, BadSheetTest,
    testing::Values(
        BadSheet{"NoTrack", "TITLE \"x\"\nFILE \"a.wav\" WAVE\n", 2, "no TRACK"},
        BadSheet{"Empty", "", 0, "no TRACK"},
        BadSheet{"TrackBeforeFile", "TRACK 01 AUDIO\n INDEX 01 00:00:00\n", 1, "before any FILE"},
        BadSheet{"IndexOutsideTrack", "FILE \"a.wav\" WAVE\nINDEX 01 00:00:00\n", 2, "outside a TRACK"},
        BadSheet{"SecondsPast59", "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:60:00\n", 3, "\"00:60:00\""},
        BadSheet{"FramesPast74", "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:01:75\n", 3, "75 frames"},
        BadSheet{"NotATime", "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 1:2\n", 3, "minutes:seconds:frames"},
        BadSheet{"TimesOutOfOrder",
                 "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 03:00:00\n"
                 "TRACK 03 AUDIO\nINDEX 01 02:59:74\n",
                 7, "comes before the time above it (03:00:00)"},
        BadSheet{"PregapAfterStart", "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:10:00\nINDEX 00 00:05:00\n", 4,
                 "comes before"},
        BadSheet{"TrackWithoutStart",
                 "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 00 01:00:00\n", 4,
                 "TRACK 2 has no INDEX 01"},
        BadSheet{"TrackNumberWord", "FILE \"a.wav\" WAVE\nTRACK one AUDIO\n", 2, "TRACK needs a number"},
        BadSheet{"FileWithoutName", "FILE\n", 1, "FILE names no file"}),
    [](const testing::TestParamInfo<BadSheet>& tested) { return tested.param.name; });

// CATALOG, PREGAP and a REM with an unfamiliar key must not fail the sheet, and track and index
// numbers may have a single digit.
TEST(CueSheetTest, CommandsInAnyCaseAndUnknownOnesPassed) {
  const std::string text =
      "catalog 0000000000000\nrem replaygain_album_gain -1.00 dB\nfile \"a.flac\" wave\n  track 1 audio\n"
      "    title \"x\"\n    pregap 00:02:00\n    index 1 00:00:00\n";
  CueSheet sheet;
  CueSheetError error;
  ASSERT_TRUE(ParseCueSheet(text, sheet, error)) << error.message;
  ASSERT_EQ(sheet.tracks.size(), 1u);
  EXPECT_EQ(sheet.tracks[0].title, "x");
}

// A sheet's text in an encoding, and the title it must read as.
struct EncodedSheet {
  const char* name;
  std::string bytes;
  const char* title;
};

// The arguments go in as raw bytes of the encoding under test. The commands around them are ASCII,
// which has the same bytes in UTF-8, the Windows code pages and Shift-JIS for these characters.
// The album is used twice, which gives the detector more text to judge by.
std::string SheetWithTitles(const std::string& album, const std::string& first, const std::string& second) {
  return "PERFORMER \"" + album + "\"\r\nTITLE \"" + album + "\"\r\nFILE \"disc.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n"
         "    TITLE \"" + first + "\"\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE \"" + second +
         "\"\r\n    INDEX 01 01:00:00\r\n";
}

// Works for ASCII only, since the high byte of each unit is always written as zero: 'F' becomes 46
// 00 in little-endian order and 00 46 in big-endian. The byte order mark comes first.
std::string Utf16(const std::string& ascii, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char letter : ascii) {
    // The braces build a string of exactly two characters, which keeps the zero byte; appending it
    // as a C string would lose it.
    if (littleEndian) bytes += std::string{letter, '\0'};
    else bytes += std::string{'\0', letter};
  }
  return bytes;
}

// In the cases below some literals are split after an escape, as in "\xE7" "aise", because a hex
// escape takes in every hex digit that follows and would swallow the a.
class SheetEncodingTest : public testing::TestWithParam<EncodedSheet> {};

// The expected title is UTF-8 whatever the sheet's encoding, since decoding comes before parsing
// and the parser sees only the decoded text.
TEST_P(SheetEncodingTest, TitlesReadAsWritten) {
  std::string text;
  std::string why;
  ASSERT_TRUE(DecodeSheetText(GetParam().bytes, text, why)) << why;
  CueSheet sheet;
  CueSheetError error;
  ASSERT_TRUE(ParseCueSheet(text, sheet, error)) << error.message;
  ASSERT_EQ(sheet.tracks.size(), 2u);
  EXPECT_EQ(sheet.tracks[0].title, GetParam().title);
}

// Windows-1252: "Café Müller" and more accented Latin text; Windows-1251: Russian titles; the
// Shift-JIS text is Japanese. Legacy sheets hold enough text for a detector to tell.
INSTANTIATE_TEST_SUITE_P(
    Encodings, SheetEncodingTest,
    testing::Values(
        EncodedSheet{"Utf8", SheetWithTitles("Sigur R\xC3\xB3s", "Caf\xC3\xA9 M\xC3\xBCller", "Gr\xC3\xBC\xC3\x9F"),
                     "Caf\xC3\xA9 M\xC3\xBCller"},
        EncodedSheet{"Utf8WithMark",
                     "\xEF\xBB\xBF" + SheetWithTitles("Bj\xC3\xB6rk", "J\xC3\xB3ga", "Hunter"), "J\xC3\xB3ga"},
        EncodedSheet{"Utf16LittleEndian", Utf16(SheetWithTitles("Band", "First", "Second"), true), "First"},
        EncodedSheet{"Utf16BigEndian", Utf16(SheetWithTitles("Band", "First", "Second"), false), "First"},
        EncodedSheet{"Windows1252",
                     SheetWithTitles("Les Fr\xE8res de la Chanson fran\xE7" "aise",
                                     "Caf\xE9 M\xFCller \xE0 la cr\xE8me br\xFBl\xE9" "e",
                                     "D\xE9j\xE0 vu, \xE9t\xE9 na\xEFve, fa\xE7" "ade d'\xE9glise"),
                     "Caf\xC3\xA9 M\xC3\xBCller \xC3\xA0 la cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e"},
        EncodedSheet{"Windows1251",
                     SheetWithTitles("\xCA\xE8\xED\xEE \xE8 \xC3\xF0\xF3\xEF\xEF\xE0 \xCA\xE8\xED\xEE",
                                     "\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8",
                                     "\xC7\xE2\xE5\xE7\xE4\xE0 \xEF\xEE \xE8\xEC\xE5\xED\xE8 \xD1\xEE\xEB\xED\xF6\xE5"),
                     "\xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0 \xD0\xBA\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB8"},
        EncodedSheet{"ShiftJis",
                     SheetWithTitles("\x93\xfa\x96\x7b\x82\xcc\x89\xb9\x8a\x79", "\x82\xb3\x82\xad\x82\xe7",
                                     "\x95\x97\x82\xcc\x89\xcc"),
                     "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89"}),
    [](const testing::TestParamInfo<EncodedSheet>& tested) { return tested.param.name; });

// Media times count 10,000,000 to the second, so most frame times have to be rounded, and the
// direction matters. Frame 37 at 44100 Hz is sample 21756 exactly. Its time rounded down, 4933333,
// gives 21755.9985, and the first sample at or after that is 21756; rounded up, 4933334 would give
// 21757, one sample late.
TEST(SheetTimesTest, FrameTimesLandOnTheirSampleAtEveryRate) {
  // The media graph starts a range at the first sample at or after its time.
  for (const std::int64_t rate : {44100, 48000, 88200, 96000, 22050, 32000, 11025}) {
    // Two minutes in steps of 37, which shares no factor with 75, so every frame position within a
    // second comes up.
    for (CueFrames frames = 0; frames < 75 * 120; frames += 37) {
      const std::int64_t time = CueFramesToMediaTime(frames);
      const std::int64_t exact = frames * rate;  // 75ths of a sample
      const std::int64_t landed = (time * rate + 10'000'000 - 1) / 10'000'000;
      // Adding 74 before the division rounds up to a whole sample. This counts at 32000 Hz, where
      // a frame is 426 2/3 samples; at the other rates a frame is a whole number of samples.
      EXPECT_EQ(landed, (exact + 74) / 75) << rate << " Hz, frame " << frames;
    }
  }
}

}  // namespace
}  // namespace quorvane
