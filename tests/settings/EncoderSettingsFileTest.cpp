/*
 * Exercises loading the encoder settings from Config.ini and saving them back. Tests write a file
 * as text, load it and compare fields, or save and compare the resulting text, so key order,
 * spelling and line endings count as well as values. Loading falls back to defaults for what it
 * cannot use and can give a reason, while saving edits the existing text and returns false if it
 * fails. Single values are covered by a parameterized suite, and whole files, links and odd file
 * types by separate tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "settings/EncoderSettingsFile.h"
#include "support/TestMedia.h"
#include "support/Watchdog.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Binary mode rules out newline translation, which the line ending test depends on. A file that
// cannot be opened reads as empty text.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The stream closes on return, so the text is on file before the
// caller loads it.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The complete text saved from the defaults, compared byte for byte: a new key, a changed default
// or another write order has to be entered here too. TARGET is written with two decimals.
const char* const kFreshFile =
    "[MP3]\n"
    "CBR=8\n"
    "CBR_VBR=0\n"
    "Mode=1\n"
    "Forced=0\n"
    "Quality=5\n"
    "SampleRate=0\n"
    "VBRMax=8\n"
    "VBRMin=0\n"
    "VBRQuality=0\n"
    "BitCopyRight=0\n"
    "BitCRC=0\n"
    "BitOriginal=1\n"
    "BitPrivate=0\n"
    "[OGG]\n"
    "VBRMAX=8\n"
    "VBRMIN=0\n"
    "MODE=0\n"
    "QUALITY=5\n"
    "[WMA]\n"
    "CBR=8\n"
    "SYSTEMPROFILE=21\n"
    "[General]\n"
    "OutputFormat=2\n"
    "TimeEditMute=0\n"
    "[FLAC]\n"
    "LEVEL=5\n"
    "[OPUS]\n"
    "BITRATE=128\n"
    "[M4A]\n"
    "BITRATE=192\n"
    "[Loudness]\n"
    "GAIN=0\n"
    "NORMALIZE=0\n"
    "TARGET=-23.00\n"
    "TRUEPEAK=0\n";

TEST(EncoderSettingsFile, WithoutAFileTheDefaultsAreReadAndSavedInWriteOrder) {
  test::TempDir dir;
  // The folder sub does not exist yet. Loading must cope with that, and saving must create it.
  const auto path = dir.path() / "sub" / "Config.ini";
  const EncoderSettings loaded = LoadEncoderSettings(path);
  EXPECT_EQ(loaded.MP3.CBR_VBR, 0);
  EXPECT_EQ(loaded.MP3.CBR, 8);
  EXPECT_EQ(loaded.MP3.VBRMin, 0);
  EXPECT_EQ(loaded.MP3.VBRMax, 8);
  EXPECT_EQ(loaded.MP3.VBRQuality, 0);
  EXPECT_EQ(loaded.MP3.SampleRate, 0);
  EXPECT_EQ(loaded.MP3.Quality, 5);
  EXPECT_EQ(loaded.MP3.Mode, 1);
  EXPECT_EQ(loaded.MP3.Forced, 0);
  EXPECT_EQ(loaded.MP3.BitCopyright, 0);
  EXPECT_EQ(loaded.MP3.BitCRC, 0);
  EXPECT_EQ(loaded.MP3.BitOriginal, 1);
  EXPECT_EQ(loaded.MP3.BitPrivate, 0);
  EXPECT_EQ(loaded.OGG.VBRMIN, 0);
  EXPECT_EQ(loaded.OGG.VBRMAX, 8);
  EXPECT_EQ(loaded.OGG.MODE, 0);
  EXPECT_EQ(loaded.OGG.QUALITY, 5);
  EXPECT_EQ(loaded.WMA.CBR, 8);
  EXPECT_EQ(loaded.WMA.SYSTEMPROFILE, 21);
  EXPECT_EQ(loaded.General.OutputFormat, 2);
  EXPECT_EQ(loaded.General.TimeEditMute, 0);
  EXPECT_EQ(loaded.FLAC.LEVEL, 5);
  EXPECT_EQ(loaded.OPUS.BITRATE, 128);
  EXPECT_EQ(loaded.M4A.BITRATE, 192);
  EXPECT_EQ(loaded.LOUDNESS.GAIN, 0);
  EXPECT_EQ(loaded.LOUDNESS.NORMALIZE, 0);
  EXPECT_EQ(loaded.LOUDNESS.TARGET, -23.0);
  EXPECT_EQ(loaded.LOUDNESS.TRUEPEAK, 0);

  ASSERT_TRUE(SaveEncoderSettings(loaded, path));
  EXPECT_EQ(ReadText(path), kFreshFile);
}

TEST(EncoderSettingsFile, SavingKeepsEveryOtherLineAndAddsMissingKeysWhereTheyBelong) {
  test::TempDir dir;
  const auto path = dir.path() / "Config.ini";
  // Mixes what an edited file may hold: a foreign section before and after, a section and key in
  // lower case, spaces around the equals sign, a comment between keys, and missing keys and
  // sections.
  WriteText(path,
            "; encoder options, edited by hand\n"
            "[Paths]\n"
            "Last=/home/u/Music\n"
            "\n"
            "[mp3]\n"
            "cbr = 13\n"
            "Mode=3\n"
            "; keep this note\n"
            "Quality=2\n"
            "\n"
            "[General]\n"
            "OutputFormat=1\n"
            "[Plugins]\n"
            "Foo=bar\n");
  EncoderSettings settings = LoadEncoderSettings(path);
  EXPECT_EQ(settings.MP3.CBR, 13);
  EXPECT_EQ(settings.MP3.Mode, 3);
  EXPECT_EQ(settings.MP3.Quality, 2);
  EXPECT_EQ(settings.General.OutputFormat, 1);
  EXPECT_EQ(settings.WMA.SYSTEMPROFILE, 21) << "missing section gives the default";

  settings.MP3.CBR = 10;
  ASSERT_TRUE(SaveEncoderSettings(settings, path));
  // The changed line keeps its own spelling and spacing, so "cbr = 13" becomes "cbr = 10". The ten
  // missing MP3 keys follow Quality=2, the section's last key, and stay ahead of the blank line.
  // TimeEditMute joins [General] before [Plugins], and the missing sections go to the end in write
  // order.
  EXPECT_EQ(ReadText(path),
            "; encoder options, edited by hand\n"
            "[Paths]\n"
            "Last=/home/u/Music\n"
            "\n"
            "[mp3]\n"
            "cbr = 10\n"
            "Mode=3\n"
            "; keep this note\n"
            "Quality=2\n"
            "CBR_VBR=0\n"
            "Forced=0\n"
            "SampleRate=0\n"
            "VBRMax=8\n"
            "VBRMin=0\n"
            "VBRQuality=0\n"
            "BitCopyRight=0\n"
            "BitCRC=0\n"
            "BitOriginal=1\n"
            "BitPrivate=0\n"
            "\n"
            "[General]\n"
            "OutputFormat=1\n"
            "TimeEditMute=0\n"
            "[Plugins]\n"
            "Foo=bar\n"
            "[OGG]\n"
            "VBRMAX=8\n"
            "VBRMIN=0\n"
            "MODE=0\n"
            "QUALITY=5\n"
            "[WMA]\n"
            "CBR=8\n"
            "SYSTEMPROFILE=21\n"
            "[FLAC]\n"
            "LEVEL=5\n"
            "[OPUS]\n"
            "BITRATE=128\n"
            "[M4A]\n"
            "BITRATE=192\n"
            "[Loudness]\n"
            "GAIN=0\n"
            "NORMALIZE=0\n"
            "TARGET=-23.00\n"
            "TRUEPEAK=0\n");
}

TEST(EncoderSettingsFile, WindowsLineEndingsStayAndAddedLinesUseThem) {
  test::TempDir dir;
  const auto path = dir.path() / "Config.ini";
  // The last line has no ending, so saving must close it with \r\n before [MP3] can follow.
  WriteText(path, "[General]\r\nOutputFormat=0\r\nTimeEditMute=1");
  ASSERT_TRUE(SaveEncoderSettings(LoadEncoderSettings(path), path));
  const std::string text = ReadText(path);
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this.
  EXPECT_EQ(text.rfind("[General]\r\nOutputFormat=0\r\nTimeEditMute=1\r\n[MP3]\r\nCBR=8\r\n", 0), 0u) << text;
  std::size_t bareNewlines = 0;
  // Counts each \n without a \r before it; the test for i == 0 keeps the look back inside the
  // text.
  for (std::size_t i = 0; i < text.size(); ++i) bareNewlines += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
  EXPECT_EQ(bareNewlines, 0u);
}

TEST(EncoderSettingsFile, TheCopyrightBitIsOneKeyWhateverItsLetterCase) {
  test::TempDir dir;
  const auto path = dir.path() / "Config.ini";
  EncoderSettings settings;
  settings.MP3.BitCopyright = 1;
  ASSERT_TRUE(SaveEncoderSettings(settings, path));
  EXPECT_NE(ReadText(path).find("BitCopyRight=1\n"), std::string::npos);
  EXPECT_EQ(LoadEncoderSettings(path).MP3.BitCopyright, 1);

  // The existing key is found in its own letter case and updated in place. Were names compared
  // exactly, BitCopyRight would be added as a second key, and a later load would take the first.
  WriteText(path, "[MP3]\nbitcopyright=1\n");
  settings.MP3.BitCopyright = 0;
  ASSERT_TRUE(SaveEncoderSettings(settings, path));
  const std::string text = ReadText(path);
  EXPECT_EQ(text.rfind("[MP3]\nbitcopyright=0\nCBR=8\n", 0), 0u) << text;
  EXPECT_EQ(text.find("BitCopyRight"), std::string::npos) << "no second copyright key";
}

// One case of the read suite: the file's text, a function that picks one field from the loaded
// settings, and the number expected there. The function lets a single test body serve fields of
// different sections and widths.
struct ReadCase {
  const char* name;
  const char* file;
  std::function<int(const EncoderSettings&)> field;
  int expected;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of ReadCase. Failures
// then show the case's name.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class EncoderSettingsReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(EncoderSettingsReadTest, ValueBecomesField) {
  test::TempDir dir;
  const auto path = dir.path() / "Config.ini";
  WriteText(path, GetParam().file);
  EXPECT_EQ(GetParam().field(LoadEncoderSettings(path)), GetParam().expected);
}

// Numbers are cut to the width of their field: 300 is 256 + 44 and gives 44, 200 gives 200 - 256 =
// -56, and 4294967297 is 2^32 + 1 and gives 1. Digits are read up to the first other character, so
// "2 (dual)" gives 2 and "yes" gives 0, but an empty value gives the default. The loudness target
// is stricter: "-16,5" and 6 leave -23.0, seen here as -230 after multiplying by 10. Case names
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, EncoderSettingsReadTest,
    testing::Values(
        ReadCase{"EightBitFieldKeepsLowBits", "[MP3]\nCBR=300\n", [](auto& s) { return s.MP3.CBR; }, 44},
        ReadCase{"EightBitFieldIsSigned", "[MP3]\nQuality=200\n", [](auto& s) { return s.MP3.Quality; }, -56},
        ReadCase{"NegativeIndex", "[WMA]\nSYSTEMPROFILE=-1\n", [](auto& s) { return s.WMA.SYSTEMPROFILE; }, -1},
        ReadCase{"ThirtyTwoBitFieldKeepsLowBits", "[General]\nOutputFormat=4294967297\n",
                 [](auto& s) { return s.General.OutputFormat; }, 1},
        ReadCase{"NamesIgnoreCase", "[general]\nTIMEEDITMUTE=1\n", [](auto& s) { return s.General.TimeEditMute; }, 1},
        ReadCase{"SpacesAroundNamesAndValues", " [ OGG ] \n  VBRMAX =  3  \n", [](auto& s) { return s.OGG.VBRMAX; }, 3},
        ReadCase{"EmptyValueGivesDefault", "[MP3]\nVBRMax=\n", [](auto& s) { return s.MP3.VBRMax; }, 8},
        ReadCase{"TextGivesZero", "[MP3]\nBitOriginal=yes\n", [](auto& s) { return s.MP3.BitOriginal; }, 0},
        ReadCase{"DigitsBeforeText", "[MP3]\nMode=2 (dual)\n", [](auto& s) { return s.MP3.Mode; }, 2},
        ReadCase{"KeyInAnotherSectionIsNotRead", "[WMA]\nQuality=1\n", [](auto& s) { return s.MP3.Quality; }, 5},
        ReadCase{"FirstOfTwoKeysCounts", "[MP3]\nCBR=3\nCBR=4\n", [](auto& s) { return s.MP3.CBR; }, 3},
        ReadCase{"LoudnessTargetInTenths", "[Loudness]\nTARGET = -16.5\n",
                 [](auto& s) { return static_cast<int>(s.LOUDNESS.TARGET * 10); }, -165},
        ReadCase{"LoudnessTargetWithACommaKeepsTheDefault", "[Loudness]\nTARGET=-16,5\n",
                 [](auto& s) { return static_cast<int>(s.LOUDNESS.TARGET * 10); }, -230},
        ReadCase{"LoudnessTargetPastFullScaleKeepsTheDefault", "[Loudness]\nTARGET=6\n",
                 [](auto& s) { return static_cast<int>(s.LOUDNESS.TARGET * 10); }, -230},
        ReadCase{"AlbumGain", "[loudness]\ngain=2\n", [](auto& s) { return s.LOUDNESS.GAIN; }, 2}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(EncoderSettingsFile, EveryFieldSurvivesASaveAndLoad) {
  test::TempDir dir;
  const auto path = dir.path() / "Config.ini";
  EncoderSettings settings;
  // Values go in by position, so reordering the fields of a struct changes what is tested. -128
  // and 127 are the ends of the signed 8-bit range, and -14.25 needs both decimals that the file
  // holds.
  settings.MP3 = {1, 13, 2, 12, 9, 9, 0, 3, 1, 1, 1, 0, 1};
  settings.OGG = {-128, 127, 1, 10};
  settings.WMA = {-1, 26};
  settings.FLAC = {8};
  settings.OPUS = {510};
  settings.M4A = {-7};
  settings.General = {0, 1};
  settings.LOUDNESS = {2, 1, -14.25, 1};
  ASSERT_TRUE(SaveEncoderSettings(settings, path));
  EXPECT_EQ(LoadEncoderSettings(path), settings);
}

TEST(EncoderSettingsFile, AValueCutOnReadingIsWrittenCut) {
  test::TempDir dir;
  const auto path = dir.path() / "Config.ini";
  WriteText(path, "[MP3]\nCBR=300\n");
  // Loading has already turned 300 into 44, so a load and save without any change still rewrites
  // the line.
  ASSERT_TRUE(SaveEncoderSettings(LoadEncoderSettings(path), path));
  EXPECT_EQ(ReadText(path).rfind("[MP3]\nCBR=44\n", 0), 0u);
}

TEST(EncoderSettingsFile, AFileThatCannotBeReadOrWrittenIsLeftAlone) {
  test::TempDir dir;
  // A folder holds the name of the file, so there is nothing to read and nothing that a save could
  // replace.
  const auto folderInTheWay = dir.path() / "Config.ini";
  fs::create_directory(folderInTheWay);
  EXPECT_FALSE(SaveEncoderSettings(EncoderSettings(), folderInTheWay));
  EXPECT_TRUE(fs::is_directory(folderInTheWay));
  EXPECT_EQ(LoadEncoderSettings(folderInTheWay), EncoderSettings());

  // A plain file stands where the parent folder should be, so Config.ini cannot be created beneath
  // it.
  const auto fileAsFolder = dir.path() / "plain";
  WriteText(fileAsFolder, "x");
  EXPECT_FALSE(SaveEncoderSettings(EncoderSettings(), fileAsFolder / "Config.ini"));
  EXPECT_EQ(ReadText(fileAsFolder), "x");
  // The two entries are the folder Config.ini and the file plain; a leftover temporary file would
  // be a third.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2) << "no temporary left";
}

TEST(EncoderSettingsFile, SavingThroughALinkUpdatesTheLinkedFileWithItsPermissions) {
  test::TempDir dir;
  const auto real = dir.path() / "real.ini";
  const auto link = dir.path() / "Config.ini";
  WriteText(real, "[General]\nOutputFormat=1\n");
  // Mode 0640 differs from the 0644 a new file gets under the common mask 022, so lost permissions
  // would show.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(real, link);
  EncoderSettings settings;
  settings.General.OutputFormat = 0;
  ASSERT_TRUE(SaveEncoderSettings(settings, link));
  // Renaming a new file over the link itself would leave a regular file here and the old text in
  // real.ini.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadText(real).rfind("[General]\nOutputFormat=0\nTimeEditMute=0\n[MP3]\n", 0), 0u);
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Reading never waits on a FIFO nor swallows an endless device: each of these is left unread,
// the defaults apply, and the reason is given.
TEST(EncoderSettingsFile, WhatIsNoSmallRegularFileIsNotReadAndSaysWhy) {
  // The large case holds 25 bytes of settings and 2 << 20 = 2097152 filler bytes, above the limit
  // of 1048576. Its OutputFormat=1 differs from the default 2, so a partial read would show as a
  // difference from the defaults.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;
  } cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "it is not a regular file (a FIFO)"},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "it is not a regular file (a character device)"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "it is not a regular file (a folder)"},
      {"large", [](const fs::path& p) { WriteText(p, "[General]\nOutputFormat=1\n" + std::string(2 << 20, '#')); },
       "it is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto path = dir.path() / "Config.ini";
    c.make(path);
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a wrong
    // load would hang here. The watchdog lives until the end of the case and so spans the save as
    // well.
    test::Watchdog watchdog(std::string("reading a Config.ini that is ") + c.name, std::chrono::seconds(20));
    std::string problem;
    EXPECT_EQ(LoadEncoderSettings(path, &problem), EncoderSettings()) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
    // What could not be read must not be overwritten with defaults either.
    EXPECT_FALSE(SaveEncoderSettings(EncoderSettings(), path)) << c.name;
  }
}

TEST(EncoderSettingsFile, AMissingFileGivesTheDefaultsWithoutAProblem) {
  test::TempDir dir;
  std::string problem;
  EXPECT_EQ(LoadEncoderSettings(dir.path() / "Config.ini", &problem), EncoderSettings());
  // A missing file is an ordinary state, unlike the refused ones above, so no reason is given.
  EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace quorvane
