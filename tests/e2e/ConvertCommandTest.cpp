/*
 * Runs the converter as a separate process on sample media and judges it from outside: by its exit
 * code, the lines it prints and the files it leaves. Every test goes through Convert, which points
 * the program at the fixture's own settings file. The results are then read back with ffprobe or
 * the test helpers, mostly from the fixture's temporary folder. The tests hold the program to
 * three exit codes: 0 when files are converted or skipped, 1 when a file fails, 2 when the
 * arguments are refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::MediaPath;
using test::RunProcess;

// Runs the command line with its own settings file, so no Config.ini elsewhere counts.
class ConvertCommand : public testing::Test {
 protected:
  void SetUp() override { test::WriteFileBytes(config, {}); }

  // Puts the program and --config in front of the test's own arguments, so a test lists just what
  // it is about. The order matters: behind a `--` in those arguments, --config would be read as a
  // file name.
  test::ProcessResult Convert(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {test::ConvertProgramPath(), "--config", config});
    return RunProcess(arguments);
  }
  void WriteConfig(const std::string& text) const {
    test::WriteFileBytes(config, std::vector<std::uint8_t>(text.begin(), text.end()));
  }

  // Must stay the first member: members are initialised in the order they are declared, and the
  // two below are built from it.
  test::TempDir dir;
  const std::string config = dir.File("Config.ini");
  const std::string out = dir.path().string();
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Gives the first audio stream as one line of key=value pairs joined by `|`, with a newline at the
// end, which the expected texts must include. The exit code is not looked at; a missing output
// gives an empty string, so the comparison with the expected line fails.
std::string ProbeStream(const std::string& path) {
  return RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                     "stream=codec_name,sample_rate,channels,bit_rate", "-of", "compact=nk=0:p=0", path})
      .output;
}

TEST_F(ConvertCommand, ConvertsEachFileIntoTheOutputFolderByItsTitle) {
  // Both files run under the same options, yet the WAVs must come out at 44100 and 8000 Hz, so the
  // rate has to follow the source. The output names are the source names with the extension
  // replaced.
  const auto r = Convert({"-f", "wav", "-o", out, MediaPath("tone.mp3"), MediaPath("clip.rm")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(test::ReadAudioFacts(dir.File("tone.wav")).sampleRate, 44100);
  EXPECT_EQ(test::ReadAudioFacts(dir.File("clip.wav")).sampleRate, 8000);
  EXPECT_TRUE(Contains(r.output, "tone.mp3 -> " + dir.File("tone.wav") + ": Converting complete!\n"));
  EXPECT_TRUE(Contains(r.output, "Conversion finished: Completed:2, Failed:0.\n"));
  EXPECT_EQ(r.errors, "") << "progress is shown on a terminal only";
}

TEST_F(ConvertCommand, AFileLineSaysWhenTheChannelsWereDownmixed) {
  // One run takes a 5.1 source and a stereo one, so the downmix note has to belong to the file's
  // own line and not to the run.
  const auto r = Convert({"-f", "mp3", "-o", out, MediaPath("surround51.ac3"), MediaPath("pcm24.wav")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(Contains(r.output, "surround51.ac3 -> " + dir.File("surround51.mp3") +
                                     ": Converting complete! (downmixed 5.1(side) to stereo)\n"))
      << r.output;
  EXPECT_TRUE(Contains(r.output, "pcm24.wav -> " + dir.File("pcm24.mp3") + ": Converting complete!\n")) << r.output;
  EXPECT_EQ(ProbeStream(dir.File("surround51.mp3")), "codec_name=mp3|sample_rate=48000|channels=2|bit_rate=128000\n");
  // The same source again, to a format that needs no downmix. The text searched for has its
  // newline right after the exclamation mark, so a note after it would make the search fail.
  const auto r2 = Convert({"-f", "wav", "-o", out, MediaPath("surround51.ac3")});
  EXPECT_TRUE(Contains(r2.output, ": Converting complete!\n")) << "WAV keeps every channel";
  EXPECT_EQ(test::ReadAudioFacts(dir.File("surround51.wav")).channels, 6);
}

TEST_F(ConvertCommand, TakesItsDefaultsFromTheSettingsFile) {
  // No file: MP3 at 128 kbit/s. A settings file: WAV, or MP3 at its stored bitrate.
  auto r = Convert({"-o", out, MediaPath("pcm16.wav")});
  // The settings file is still the empty one from SetUp here, so this run shows the built-in
  // defaults. No run in this test passes -f, as that would hide what the settings choose.
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(ProbeStream(dir.File("pcm16.mp3")), "codec_name=mp3|sample_rate=44100|channels=2|bit_rate=128000\n");
  WriteConfig("[General]\nOutputFormat=0\n");
  r = Convert({"-o", out, MediaPath("tone.mp3")});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(fs::exists(dir.File("tone.wav")));
  // CBR is stored as an index and not as a bitrate: 13 must come out as 320000 bit/s. Mode=3 must
  // give one channel, and OutputFormat=2 must lead back to MP3 after the 0 that gave WAV.
  WriteConfig("[MP3]\nCBR=13\nMode=3\n[General]\nOutputFormat=2\n");
  r = Convert({"-o", out, MediaPath("tone.wma")});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(ProbeStream(dir.File("tone.mp3")), "codec_name=mp3|sample_rate=44100|channels=1|bit_rate=320000\n");
}

TEST_F(ConvertCommand, WritesBesideTheSourceWithoutAnOutputFolder) {
  const auto source = dir.File("my song.mp3");
  // The source is copied into the temporary folder because the output lands beside it; converting
  // the sample where it lies would write into the shared media folder. The space in the name
  // checks that it stays whole.
  fs::copy_file(MediaPath("tone.mp3"), source);
  const auto r = Convert({"-f", "wav", source});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(fs::exists(dir.File("my song.wav")));
}

TEST_F(ConvertCommand, ConvertsTheGivenRange) {
  // The range counts in ten-thousandths of the length. Of 60 seconds, 2500:7500 is 15 s to 45 s,
  // so 30 seconds at 8000 Hz, or 240000 samples, must be left.
  const auto r = Convert({"-f", "wav", "-o", out, "--range", "2500:7500", MediaPath("sixty_seconds.wav")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(test::ReadAudioFacts(dir.File("sixty_seconds.wav")).samples, 240000);
}

TEST_F(ConvertCommand, AnEmptyRangeFailsTheFileWithItsReasonAndWritesNothing) {
  // The first range has equal ends; the second starts at the very end of the file, where nothing
  // is left to convert. Both are well formed, so they fail the file with exit code 1, unlike
  // 5000:100, which is refused with 2 before any conversion.
  for (const char* range : {"5000:5000", "10000:-1"}) {
    const auto r = Convert({"-f", "mp3", "-o", out, "--range", range, MediaPath("tone.mp3")});
    EXPECT_EQ(r.exitCode, 1) << range;
    EXPECT_TRUE(Contains(r.output, "tone.mp3: Converting failed: the chosen range is empty\n")) << r.errors;
    EXPECT_TRUE(Contains(r.output, "Conversion finished: Completed:0, Failed:1.\n")) << r.output;
    EXPECT_FALSE(fs::exists(dir.File("tone.mp3"))) << range;
  }
}

TEST_F(ConvertCommand, BadFilesFailClearlyAndTheOthersStillConvert) {
  // The good file comes last, so it converts only if the run goes on after three failures. One
  // failure is enough for exit code 1, even though another file succeeded.
  const auto r = Convert({"-f", "wav", "-o", out, MediaPath("no_such_file.mp3"), MediaPath("empty.mp3"),
                          MediaPath("video_only.avi"), MediaPath("pcm8.wav")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.output, "Conversion finished: Completed:1, Failed:3.\n")) << r.output;
  EXPECT_TRUE(Contains(r.output, "no_such_file.mp3: Converting failed: it cannot be opened: No such file or directory"));
  EXPECT_TRUE(Contains(r.output, "video_only.avi: Converting failed: it has no audio stream"));
  // Just the start of the line is checked here, so the reason given for an empty file may change
  // without breaking the test.
  EXPECT_TRUE(Contains(r.output, "empty.mp3: Converting failed: "));
  EXPECT_TRUE(fs::exists(dir.File("pcm8.wav")));
  EXPECT_FALSE(fs::exists(dir.File("video_only.wav")));
}

TEST_F(ConvertCommand, ExistingOutputsAreRenamedOverwrittenOrSkippedAsAsked) {
  const auto existing = dir.File("tone.wav");
  // Three bytes stand in for an earlier output. Their size tells later whether the file was
  // touched: it must still be 3 after the renaming and the skipping run, and the file must read as
  // real audio after the overwriting one.
  test::WriteFileBytes(existing, {1, 2, 3});
  auto r = Convert({"-f", "wav", "-o", out, MediaPath("tone.mp3")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(fs::file_size(existing), 3u);
  EXPECT_EQ(test::ReadAudioFacts(dir.File("tone_001.wav")).sampleRate, 44100);

  // tone.wav and tone_001.wav both exist by now, so a run that renamed instead of skipping would
  // make tone_002.wav. A skipped file counts as success, hence exit code 0.
  r = Convert({"-f", "wav", "-o", out, "--on-exists", "skip", MediaPath("tone.mp3")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(Contains(r.output, "skipped"));
  EXPECT_EQ(fs::file_size(existing), 3u);
  EXPECT_FALSE(fs::exists(dir.File("tone_002.wav")));

  r = Convert({"-f", "wav", "-o", out, "--on-exists", "overwrite", MediaPath("tone.mp3")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(test::ReadAudioFacts(existing).sampleRate, 44100);
}

TEST_F(ConvertCommand, OverwritingItsOwnSourceReplacesItOnlyWhenDone) {
  const auto source = dir.File("a.wav");
  fs::copy_file(MediaPath("sixty_seconds.wav"), source);
  // Without -o and with the same format, the output path is the source itself. The default
  // renaming must spare it and write a_001.wav.
  auto r = Convert({"-f", "wav", source});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(fs::exists(dir.File("a_001.wav"))) << "renamed by default";
  // Half the range makes the result differ from the source: 30 of 60 seconds at 8000 Hz are 240000
  // samples. Had the output been opened over the source while that was still being read, the audio
  // to convert would be gone.
  r = Convert({"-f", "wav", "--on-exists", "overwrite", "--range", "0:5000", source});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(test::ReadAudioFacts(source).samples, 240000);
}

TEST_F(ConvertCommand, ParallelJobsWriteTheSameFilesAsOne) {
  // Two sources with one title, and a name taken already: the outputs must not depend on timing.
  const std::vector<std::string> sources{MediaPath("tone.mp3"), MediaPath("clip.mov"), MediaPath("pcm16.wav"),
                                         MediaPath("tone.wma"), MediaPath("clip.rm")};
  // Fills a new folder with a one-byte tone.wav, converts the sources into it with the given
  // number of jobs and returns file contents by name. The map sorts the names, so the order in
  // which the directory lists them does not affect the comparison.
  const auto convertInto = [&](const std::string& folder, const char* jobs) {
    fs::create_directory(folder);
    test::WriteFileBytes(folder + "/tone.wav", {1});
    std::vector<std::string> arguments{"-f", "wav", "-j", jobs, "-o", folder};
    arguments.insert(arguments.end(), sources.begin(), sources.end());
    const auto r = Convert(arguments);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(folder))
      files[entry.path().filename().string()] = test::ReadFileBytes(entry.path().string());
    return files;
  };
  const auto one = convertInto(dir.File("one"), "1");
  const auto three = convertInto(dir.File("three"), "3");
  // Six files: the tone.wav put there before, tone_001 and tone_002 from the two tone sources,
  // clip and clip_001 from the two clips, and pcm16.
  EXPECT_EQ(one.size(), 6u);
  EXPECT_TRUE(one.count("tone_001.wav") && one.count("tone_002.wav") && one.count("clip_001.wav"));
  // Compares names and bytes, so with three jobs each numbered name must also go to the same
  // source as with one.
  EXPECT_EQ(one, three);
}

TEST_F(ConvertCommand, EncodesMp3WithTheGivenOptions) {
  struct Case {
    std::vector<std::string> options;
    const char* expected;
  } cases[] = {
      {{}, "codec_name=mp3|sample_rate=44100|channels=2|bit_rate=128000"},
      {{"--bitrate", "192"}, "codec_name=mp3|sample_rate=44100|channels=2|bit_rate=192000"},
      {{"--mode", "mono", "--rate", "22050", "--bitrate", "64"},
       "codec_name=mp3|sample_rate=22050|channels=1|bit_rate=64000"},
      {{"--rate", "48000", "--quality", "2"}, "codec_name=mp3|sample_rate=48000|channels=2|bit_rate=128000"},
  };
  for (const auto& c : cases) {
    // A new folder for each case. In a shared one the second run would find pcm16.mp3 taken and
    // write pcm16_001.mp3, and the probe would read the first case's file again.
    test::TempDir into;
    std::vector<std::string> arguments{"-f", "mp3", "-o", into.path().string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(MediaPath("pcm16.wav"));
    const auto r = Convert(arguments);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(ProbeStream(into.File("pcm16.mp3")), std::string(c.expected) + "\n");
  }
}

TEST_F(ConvertCommand, EncodesWmaWithTheChosenProfile) {
  // The profile sets the format, not the source: clip.rm gives an 8000 Hz WAV above, but 22050 Hz
  // here.
  auto r = Convert({"-f", "wma", "--profile", "16", "-o", out, MediaPath("clip.rm")});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(ProbeStream(dir.File("clip.wma")), "codec_name=wmav2|sample_rate=22050|channels=2|bit_rate=24000\n");
  // Profile 99 is not refused as an argument; the run must succeed with a 32000 Hz, 40000 bit/s
  // stream.
  r = Convert({"-f", "wma", "--profile", "99", "-o", out, MediaPath("tone.mp3")});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(ProbeStream(dir.File("tone.wma")), "codec_name=wmav2|sample_rate=32000|channels=2|bit_rate=40000\n");
  // Works without an input file and ends with 0, while a command line with no arguments at all is
  // refused with 2.
  r = Convert({"--list-profiles"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Contains(r.output, "21: Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)\n"));
}

TEST_F(ConvertCommand, EncodesTheNewFormatsWithTheGivenOptions) {
  // Each list must begin with -f and the format, because the output's extension is taken from the
  // second entry. FLAC and Opus expect N/A, as ffprobe finds no bitrate stored for those streams.
  // Opus comes out at 48000 Hz from a 44100 Hz source.
  struct Case {
    std::vector<std::string> options;
    const char* expected;
  } cases[] = {
      {{"-f", "ogg"}, "codec_name=vorbis|sample_rate=44100|channels=2|bit_rate=128000"},
      {{"-f", "ogg", "--bitrate", "192", "--ogg-min", "64", "--ogg-max", "320"},
       "codec_name=vorbis|sample_rate=44100|channels=2|bit_rate=192000"},
      {{"-f", "flac", "--flac-level", "0"}, "codec_name=flac|sample_rate=44100|channels=2|bit_rate=N/A"},
      {{"-f", "opus", "--opus-bitrate", "64"}, "codec_name=opus|sample_rate=48000|channels=2|bit_rate=N/A"},
  };
  for (const auto& c : cases) {
    test::TempDir into;
    std::vector<std::string> arguments{"-o", into.path().string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(MediaPath("pcm16.wav"));
    const auto r = Convert(arguments);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(ProbeStream(into.File("pcm16." + c.options[1])), std::string(c.expected) + "\n");
  }
}

// A higher bitrate, quality or compression level makes the file larger or smaller as it should.
TEST_F(ConvertCommand, TheNewFormatsOptionsReachTheirEncoders) {
  // Size serves as the measure because ffprobe shows no bitrate for some of these formats. An
  // option that was dropped on its way to the encoder would give two equal files, and the strict
  // comparison would fail. For FLAC the higher level is the smaller side, since it compresses
  // harder.
  struct Case {
    const char* format;
    std::vector<std::string> smaller;
    std::vector<std::string> larger;
  } cases[] = {
      {"ogg", {"--ogg-quality", "0"}, {"--ogg-quality", "10"}},
      {"ogg", {"--ogg-min", "32", "--ogg-max", "64", "--bitrate", "64"}, {"--bitrate", "256", "--ogg-max", "320"}},
      {"flac", {"--flac-level", "8"}, {"--flac-level", "0"}},
      {"opus", {"--opus-bitrate", "24"}, {"--opus-bitrate", "256"}},
      {"m4a", {"--m4a-bitrate", "64"}, {"--m4a-bitrate", "320"}},
  };
  for (const auto& c : cases) {
    const auto sizeWith = [&](const std::vector<std::string>& options) {
      test::TempDir into;
      std::vector<std::string> arguments{"-f", c.format, "-o", into.path().string()};
      arguments.insert(arguments.end(), options.begin(), options.end());
      arguments.push_back(MediaPath("music.flac"));
      const auto r = Convert(arguments);
      EXPECT_EQ(r.exitCode, 0) << r.errors;
      // file_size throws if the output is missing, so a failed conversion ends the test here
      // instead of comparing a made-up size.
      return fs::file_size(into.File(std::string("music.") + c.format));
    };
    EXPECT_LT(sizeWith(c.smaller), sizeWith(c.larger)) << c.format << " " << c.smaller.front();
  }
}

TEST_F(ConvertCommand, TheNewFormatsHoldTheGivenRange) {
  // The m4a tolerance is one AAC frame: 1024 samples at 8000 Hz, or 0.128 s, because the format
  // stores whole frames.
  struct Case {
    const char* format;
    double toleranceSeconds;
  } cases[] = {{"flac", 0}, {"ogg", 0}, {"opus", 1.0 / 48000}, {"m4a", 1024.0 / 8000}};
  for (const auto& c : cases) {
    const auto r = Convert({"-f", c.format, "-o", out, "--range", "2500:7500", MediaPath("sixty_seconds.wav")});
    ASSERT_EQ(r.exitCode, 0) << c.format << ": " << r.errors;
    const auto output = dir.File(std::string("sixty_seconds.") + c.format);
    const auto probe = RunProcess({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", output});
    // The Ogg reader counts Opus's pre-skip into the container's duration; the decoded samples do not.
    if (std::string(c.format) == "opus") {
      // 30 seconds at 48000 Hz with two bytes for each mono sample: 2880000 bytes, with nothing to
      // spare.
      EXPECT_EQ(test::DecodeWithFfmpeg(output).size(), 30u * 48000 * 2);
    } else {
      // The extra 1e-6 allows for the rounding of the duration, which ffprobe prints with six
      // decimals.
      EXPECT_NEAR(std::stod(probe.output), 30.0, c.toleranceSeconds + 1e-6) << c.format;
    }
  }
}

TEST_F(ConvertCommand, VariableBitrateMp3CarriesAnInfoFrame) {
  const auto r = Convert({"-f", "mp3", "--vbr", "32:320", "-o", out, MediaPath("tone.mp3")});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const auto bytes = test::ReadFileBytes(dir.File("tone.mp3"));
  // The mark sits in the first MP3 frame. Should a tag ever be written ahead of the audio, it may
  // move beyond these 200 bytes and the search would have to start after the tag.
  const std::string head(bytes.begin(), bytes.begin() + 200);
  EXPECT_NE(head.find("Xing"), std::string::npos);
}

TEST_F(ConvertCommand, RejectsMalformedArguments) {
  // x.wav is not created by the test, so arguments that got past the checks would fail on the file
  // with 1 instead of 2. The entries cover malformed values, values out of range such as 10001 or
  // an Ogg quality of 11, reversed pairs and options that exclude each other, such as --bitrate
  // with --vbr. The first entry spells out its type so that the loop can deduce the type of the
  // rest.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--range", "10", "x.wav"}, {"--range", "5000:100", "x.wav"},
        {"--range", "a:b", "x.wav"}, {"--range", "0:10001", "x.wav"}, {"-f", "aiff", "x.wav"},
        {"-o", "/no/such/folder", "x.wav"}, {}, {"--bitrate", "100", "x.wav"}, {"--vbr", "128:32", "x.wav"},
        {"--vbr", "32", "x.wav"}, {"--quality", "10", "x.wav"}, {"--mode", "quad", "x.wav"},
        {"--rate", "44000", "x.wav"}, {"--bitrate", "128", "--vbr", "32:128", "x.wav"},
        {"--on-exists", "ask", "x.wav"}, {"-j", "0", "x.wav"}, {"--ogg-quality", "11", "x.wav"},
        {"--ogg-quality", "-1", "x.wav"}, {"--ogg-min", "33", "x.wav"}, {"--ogg-max", "400", "x.wav"},
        {"--ogg-min", "192", "--ogg-max", "64", "x.wav"}, {"--ogg-quality", "5", "--ogg-min", "64", "x.wav"},
        {"--flac-level", "9", "x.wav"}, {"--opus-bitrate", "5", "x.wav"}, {"--opus-bitrate", "511", "x.wav"},
        {"--m4a-bitrate", "15", "x.wav"}, {"--m4a-bitrate", "513", "x.wav"}}) {
    const auto r = Convert(arguments);
    // The empty command line is one of the cases, and front() on an empty vector is undefined.
    EXPECT_EQ(r.exitCode, 2) << (arguments.empty() ? "" : arguments.front());
  }
}

TEST_F(ConvertCommand, FileNamesStartingWithADashAreFiles) {
  const auto source = dir.File("-dash.mp3");
  fs::copy_file(MediaPath("tone.mp3"), source);
  // The `--` ends the options, so -f and -o have to come before it. The output keeps the dash of
  // the source's title.
  const auto r = Convert({"-f", "wav", "-o", out, "--", source});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(fs::exists(dir.File("-dash.wav")));
}

}  // namespace
}  // namespace quorvane
