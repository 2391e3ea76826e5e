/*
 * Checks MP3 files written with several encoder instances against those of a single instance.
 * Convert sets up a StoppableConverter and runs it to the end, or until a chosen progress poll
 * stops it. The tests then compare decoded lengths or raw bytes: segmented encoding must keep the
 * length but change the bytes, a resampled stream must give identical bytes, and a stopped run
 * must still leave a file that decodes.
 */
#include <gtest/gtest.h>

#include "engine/converters/Mp3Converter.h"
#include "support/OutputChecks.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

using test::MediaPath;

// The two modes differ in Method and Bitrate only: 0 with 32 for VBR, 1 with 128 otherwise. The
// maximum of 320 is set in both.
Mp3EncoderSettings Settings(bool vbr) {
  Mp3EncoderSettings settings;
  settings.TargetRate = 0;
  settings.ChannelMode = 1;
  settings.Quality = 5;
  settings.Method = vbr ? 0 : 1;
  settings.Bitrate = vbr ? 32 : 128;
  settings.MaxBitrate = 320;
  return settings;
}

// Stops the run at the given poll; 0 never stops.
class StoppableConverter : public Mp3Converter {
 public:
  explicit StoppableConverter(int stopAtPoll) : stopAtPoll_(stopAtPoll) {}
  // The count is raised before it is compared, so the first poll is number 1 and a stopAtPoll_ of
  // 0 is not met. Only the chosen poll returns false; a later one would return true again.
  bool OnProgress(std::int64_t, std::int64_t, std::int64_t) override { return ++polls_ != stopAtPoll_; }

 private:
  int stopAtPoll_;
  int polls_ = 0;
};

// The range defaults to -1 at both ends, which the cases below use for the whole file. All
// settings are made before Run, and the converter is gone when this returns, so callers read a
// file that nobody is still writing.
void Convert(const std::string& source, const std::string& destination, const Mp3EncoderSettings& settings,
             unsigned instances, std::int64_t begin = -1, std::int64_t end = -1, int stopAtPoll = 0) {
  StoppableConverter converter(stopAtPoll);
  converter.SetMp3Output(true);
  converter.SetMp3Settings(settings);
  converter.SetEncoderInstances(instances);
  converter.RenderSource(source);
  converter.SetOutputPath(destination);
  converter.SetRange(begin, end);
  // A run that is to be stopped keeps the clock, so its polls fall at a real-time pace and the
  // amount written by a given poll can be bounded. Other runs go as fast as they can.
  if (stopAtPoll == 0) converter.DisableClock();
  converter.Run();
}

struct RunCase {
  const char* name;
  bool vbr;
  std::int64_t begin;  // ten-thousandths of the duration
  std::int64_t end;
  unsigned instances;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class ParallelMp3OutputTest : public testing::TestWithParam<RunCase> {};

// A conversion through the graph writes, with several instances, a file that decodes to as
// many samples as the serial writer's.
TEST_P(ParallelMp3OutputTest, DecodesToAsManySamplesAsTheSerialRun) {
  const RunCase& c = GetParam();
  test::TempDir dir;
  Convert(MediaPath("music.flac"), dir.File("serial.mp3"), Settings(c.vbr), 1, c.begin, c.end);
  Convert(MediaPath("music.flac"), dir.File("parallel.mp3"), Settings(c.vbr), c.instances, c.begin, c.end);
  std::string why;
  EXPECT_TRUE(test::OutputIsValid(dir.File("parallel.mp3"), &why)) << why;
  const auto serial = test::DecodeWithFfmpeg(dir.File("serial.mp3"));
  // At four bytes per stereo frame this is four seconds at 44.1 kHz, 705600 bytes. Without it two
  // empty decodes would count as equal.
  EXPECT_GT(serial.size(), 44100u * 4 * 4);
  EXPECT_EQ(test::DecodeWithFfmpeg(dir.File("parallel.mp3")).size(), serial.size());
  // Equal lengths would also come from a converter that ignored the instance count; differing
  // bytes show that the parallel path ran.
  EXPECT_NE(test::ReadFileBytes(dir.File("parallel.mp3")), test::ReadFileBytes(dir.File("serial.mp3")))
      << "encoded in segments";
}

// The trimmed cases start and end away from round positions and keep 7531 ten-thousandths, about
// 75% of the source.
INSTANTIATE_TEST_SUITE_P(Runs, ParallelMp3OutputTest,
                         testing::Values(RunCase{"WholeCbrTwo", false, -1, -1, 2},
                                         RunCase{"WholeVbrThree", true, -1, -1, 3},
                                         RunCase{"TrimmedCbrEight", false, 1234, 8765, 8},
                                         RunCase{"TrimmedVbrTwo", true, 1234, 8765, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The encoder's resampler sees the whole stream: a stream that is resampled keeps to the
// serial writer, and its file is the serial one.
TEST(ParallelMp3Output, ResampledStreamIsEncodedSerially) {
  test::TempDir dir;
  // The range 0 to 3000 is the first 30%, which is 18 s of a sixty-second file.
  Convert(MediaPath("sixty_seconds.wav"), dir.File("serial.mp3"), Settings(true), 1, 0, 3000);
  Convert(MediaPath("sixty_seconds.wav"), dir.File("parallel.mp3"), Settings(true), 2, 0, 3000);
  EXPECT_EQ(test::ReadFileBytes(dir.File("parallel.mp3")), test::ReadFileBytes(dir.File("serial.mp3")));
}

TEST(ParallelMp3Output, StoppedRunLeavesADecodableFile) {
  test::TempDir dir;
  const auto out = dir.File("x.mp3");
  Convert(MediaPath("music.flac"), out, Settings(true), 2, -1, -1, /*stopAtPoll=*/2);
  std::string why;
  EXPECT_TRUE(test::OutputIsValid(out, &why)) << why;
  // Four bytes make one stereo frame, so the limits below are half a second and ten seconds of
  // audio. They are wide because the stop depends on real time.
  const auto samples = test::DecodeWithFfmpeg(out).size() / 4;
  EXPECT_GT(samples, 44100u / 2) << "about one second of real-time run";
  EXPECT_LT(samples, 44100u * 10);
}

}  // namespace
}  // namespace quorvane
