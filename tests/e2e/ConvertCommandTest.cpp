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
