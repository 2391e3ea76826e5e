#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::MediaPath;
using test::RunProcess;

test::ProcessResult Convert(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), QUORVANE_CONVERT_PATH);
  return RunProcess(arguments);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ConvertCommand, ConvertsEachFileIntoTheOutputFolderByItsTitle) {
  test::TempDir dir;
  const auto r = Convert({"-o", dir.path().string(), MediaPath("tone.mp3"), MediaPath("clip.rm")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(test::ReadAudioFacts(dir.File("tone.wav")).sampleRate, 44100);
  EXPECT_EQ(test::ReadAudioFacts(dir.File("clip.wav")).sampleRate, 8000);
  EXPECT_TRUE(Contains(r.output, "Converting complete!"));
  EXPECT_TRUE(Contains(r.output, "Conversion finished: Completed:2, Failed:0.\n"));
  EXPECT_EQ(r.errors, "") << "progress is shown on a terminal only";
}

TEST(ConvertCommand, WritesBesideTheSourceWithoutAnOutputFolder) {
  test::TempDir dir;
  const auto source = dir.File("my song.mp3");
  fs::copy_file(MediaPath("tone.mp3"), source);
  const auto r = Convert({source});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(fs::exists(dir.File("my song.wav")));
}

TEST(ConvertCommand, ConvertsTheGivenRange) {
  test::TempDir dir;
  const auto r = Convert({"-o", dir.path().string(), "--range", "2500:7500", MediaPath("sixty_seconds.wav")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(test::ReadAudioFacts(dir.File("sixty_seconds.wav")).samples, 240000);
}

TEST(ConvertCommand, BadFilesFailClearlyAndTheOthersStillConvert) {
  test::TempDir dir;
  const auto r = Convert({"-o", dir.path().string(), MediaPath("no_such_file.mp3"), MediaPath("empty.mp3"),
                          MediaPath("video_only.avi"), MediaPath("pcm8.wav")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.output, "Conversion finished: Completed:1, Failed:3.\n")) << r.output;
  EXPECT_TRUE(Contains(r.errors, "no_such_file.mp3: cannot convert: the file does not exist"));
  EXPECT_TRUE(Contains(r.errors, "video_only.avi: cannot convert: it has no audio stream"));
  EXPECT_TRUE(Contains(r.errors, "empty.mp3: cannot convert"));
  EXPECT_TRUE(fs::exists(dir.File("pcm8.wav")));
  EXPECT_FALSE(fs::exists(dir.File("video_only.wav")));
}

TEST(ConvertCommand, NeverReplacesAFileUnlessAsked) {
  test::TempDir dir;
  const auto existing = dir.File("tone.wav");
  test::WriteFileBytes(existing, {1, 2, 3});
  auto r = Convert({"-o", dir.path().string(), MediaPath("tone.mp3")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.errors, "already exists"));
  EXPECT_EQ(fs::file_size(existing), 3u);

  r = Convert({"-o", dir.path().string(), "--overwrite", MediaPath("tone.mp3")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(test::ReadAudioFacts(existing).sampleRate, 44100);
}

TEST(ConvertCommand, RefusesToWriteOverItsOwnSource) {
  test::TempDir dir;
  const auto source = dir.File("a.wav");
  fs::copy_file(MediaPath("pcm16.wav"), source);
  const auto r = Convert({"--overwrite", source});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.errors, "replace the source"));
  EXPECT_EQ(test::ReadFileBytes(source), test::ReadFileBytes(MediaPath("pcm16.wav")));
}

TEST(ConvertCommand, RejectsMalformedArguments) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--range", "10", "x.wav"}, {"--range", "5000:100", "x.wav"},
        {"--range", "a:b", "x.wav"}, {"--range", "0:10001", "x.wav"}, {"-f", "flac", "x.wav"},
        {"-o", "/no/such/folder", "x.wav"}, {}}) {
    const auto r = Convert(arguments);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.exitCode, 1) << "usage errors are not conversion failures";
  }
}

std::string ProbeStream(const std::string& path) {
  return RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                     "stream=codec_name,sample_rate,channels,bit_rate", "-of", "compact=nk=0:p=0", path})
      .output;
}

TEST(ConvertCommand, EncodesMp3WithTheGivenOptions) {
  struct Case {
    std::vector<std::string> options;
    const char* expected;
  } cases[] = {
      {{}, "codec_name=mp3|sample_rate=44100|channels=2|bit_rate=128000"},
      {{"--bitrate", "192"}, "codec_name=mp3|sample_rate=44100|channels=2|bit_rate=192000"},
      {{"--mode", "mono", "--rate", "22050", "--bitrate", "64"}, "codec_name=mp3|sample_rate=22050|channels=1|bit_rate=64000"},
      {{"--rate", "48000", "--quality", "2"}, "codec_name=mp3|sample_rate=48000|channels=2|bit_rate=128000"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::vector<std::string> arguments{"-f", "mp3", "-o", dir.path().string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(MediaPath("pcm16.wav"));
    const auto r = Convert(arguments);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(ProbeStream(dir.File("pcm16.mp3")), std::string(c.expected) + "\n");
  }
}

TEST(ConvertCommand, VariableBitrateMp3CarriesAnInfoFrame) {
  test::TempDir dir;
  const auto r = Convert({"-f", "mp3", "--vbr", "32:320", "-o", dir.path().string(), MediaPath("tone.mp3")});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const auto bytes = test::ReadFileBytes(dir.File("tone.mp3"));
  const std::string head(bytes.begin(), bytes.begin() + 200);
  EXPECT_NE(head.find("Xing"), std::string::npos);
}

TEST(ConvertCommand, RejectsBadMp3Options) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--bitrate", "100", "x.wav"}, {"--vbr", "128:32", "x.wav"},
        {"--vbr", "32", "x.wav"}, {"--quality", "10", "x.wav"}, {"--mode", "quad", "x.wav"},
        {"--rate", "44000", "x.wav"}, {"--bitrate", "128", "--vbr", "32:128", "x.wav"}}) {
    const auto r = Convert(arguments);
    EXPECT_EQ(r.exitCode, 2) << arguments.front();
  }
}

TEST(ConvertCommand, FileNamesStartingWithADashAreFiles) {
  test::TempDir dir;
  const auto source = dir.File("-dash.mp3");
  fs::copy_file(MediaPath("tone.mp3"), source);
  const auto r = Convert({"-o", dir.path().string(), "--", source});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(fs::exists(dir.File("-dash.wav")));
}

}  // namespace
}  // namespace quorvane
