/*
 * Encodes media files to MP3, then decodes them again to check rate, channels and length, since
 * lossy output can't be compared with its source sample by sample. The settings helpers build on
 * one another, ConvertToMp3 runs them through a converter that can stop itself, and ProbeMp3
 * measures the result. Expected lengths are the source's sample count scaled by the ratio of the
 * rates. The last tests set the output of several encoder instances against that of a single one,
 * which serves as the reference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/converters/Mp3Converter.h"
#include "support/OutputChecks.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::MediaPath;

// Constant 128 kbit/s, and the base that the variable settings below are copied from.
Mp3EncoderSettings Cbr128() {
  Mp3EncoderSettings settings;
  // Zero fixes no output rate. The tests expect 44100 and 48000 Hz to stay as they are, and 8000
  // and 22050 Hz to be raised to 32000.
  settings.TargetRate = 0;
  settings.ChannelMode = 1;
  settings.Quality = 5;
  settings.Method = 1;
  settings.Bitrate = 128;
  return settings;
}

// Method 0 selects variable bitrate, where Bitrate turns from the fixed rate into the lower bound
// and MaxBitrate is the upper one.
Mp3EncoderSettings Vbr32To128() {
  auto settings = Cbr128();
  settings.Method = 0;
  settings.Bitrate = 32;
  settings.MaxBitrate = 128;
  return settings;
}

Mp3EncoderSettings Vbr32To320() {
  auto settings = Vbr32To128();
  settings.MaxBitrate = 320;
  return settings;
}

// Stops the run at the given poll; 0 never stops.
class StoppableConverter : public Mp3Converter {
 public:
  explicit StoppableConverter(int stopAtPoll) : stopAtPoll_(stopAtPoll) {}
  // The count goes up before the comparison, so the first poll is number 1 and a limit of 0 is
  // never met. With a limit of 2 the first poll answers true and the second false, which stops the
  // run.
  bool OnProgress(std::int64_t, std::int64_t, std::int64_t) override { return ++polls_ != stopAtPoll_; }

 private:
  int stopAtPoll_;
  int polls_ = 0;
};

// Begin and end are ten-thousandths of the duration, with -1 for no limit. The single default
// instance is the serial writer that the parallel tests take as their reference.
void ConvertToMp3(const std::string& source, const std::string& destination, const Mp3EncoderSettings& settings,
                  std::int64_t begin = -1, std::int64_t end = -1, int stopAtPoll = 0, unsigned instances = 1) {
  StoppableConverter converter(stopAtPoll);
  converter.SetMp3Output(true);
  converter.SetMp3Settings(settings);
  converter.SetEncoderInstances(instances);
  converter.RenderSource(source);
  converter.SetOutputPath(destination);
  converter.SetRange(begin, end);
  // A run that is to be stopped keeps its clock. Without pacing, a short source could be finished
  // before the chosen poll came.
  if (stopAtPoll == 0) converter.DisableClock();
  converter.Run();
}

// Sample counts here are per channel, so mono and stereo files of equal length and rate have equal
// counts.
struct Probe {
  int sampleRate = 0;
  int channels = 0;
  long bitRate = 0;
  std::int64_t decodedSamples = 0;
};

// What ffprobe says of the stream, and how many samples the ffmpeg decoder gets out of it.
Probe ProbeMp3(const std::string& path) {
  // The output format drops keys and wrappers and leaves one bare value per line, read below as
  // rate, channels and bitrate.
  const auto r = test::RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                   "stream=sample_rate,channels,bit_rate", "-of", "default=nw=1:nk=1", path});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  Probe probe;
  std::istringstream values(r.output);
  std::string bitRate;
  values >> probe.sampleRate >> probe.channels >> bitRate;
  // The bitrate is read as text because ffprobe may print N/A, on which std::stol would throw.
  probe.bitRate = bitRate == "N/A" ? 0 : std::stol(bitRate);
  // The decode has two bytes per sample for each channel, so 4 bytes of stereo make one counted
  // sample.
  probe.decodedSamples = static_cast<std::int64_t>(test::DecodeWithFfmpeg(path).size()) / (2 * probe.channels);
  return probe;
}

TEST(Mp3Output, EachAudioStreamGetsItsOwnMp3) {
  test::TempDir dir;
  ConvertToMp3(MediaPath("two_audio.avi"), dir.File("x.mp3"), Cbr128());
  const auto first = ProbeMp3(dir.File("x.mp3"));
  const auto second = ProbeMp3(dir.File("x(2).mp3"));
  EXPECT_EQ(first.sampleRate, 44100);
  EXPECT_EQ(first.channels, 2);
  EXPECT_EQ(first.bitRate, 128000);
  EXPECT_EQ(second.sampleRate, 32000) << "22050 Hz is raised to the lowest MPEG-1 rate";
  EXPECT_EQ(second.channels, 1);
}

TEST(Mp3Output, TrimmedVariableBitrateRunDecodesToTheRangesLength) {
  test::TempDir dir;
  const auto out = dir.File("x.mp3");
  // The range 2500 to 7500 is 15 s to 45 s of the 60 s source, 30 s in all.
  ConvertToMp3(MediaPath("sixty_seconds.wav"), out, Vbr32To128(), 2500, 7500);
  const auto probe = ProbeMp3(out);
  EXPECT_EQ(probe.sampleRate, 32000);
  // 30 s of 8 kHz input resampled to 32 kHz; the Info frame tells the decoder what to trim.
  EXPECT_NEAR(static_cast<double>(probe.decodedSamples), 30.0 * 32000, 1152);
}

TEST(Mp3Output, TrimmedConstantBitrateRunHoldsTheRangePlusTheEncoderDelay) {
  test::TempDir dir;
  const auto out = dir.File("x.mp3");
  ConvertToMp3(MediaPath("sixty_seconds.wav"), out, Cbr128(), 2500, 7500);
  const auto probe = ProbeMp3(out);
  // Without an Info frame the decoder keeps the encoder's delay and the last frame's padding.
  EXPECT_GE(probe.decodedSamples, 30 * 32000);
  // The lower bound is 960000 samples, and two frames of 1152 on top make 962304.
  EXPECT_LE(probe.decodedSamples, 30 * 32000 + 2 * 1152);
}

TEST(Mp3Output, StoppedRunLeavesADecodableFile) {
  test::TempDir dir;
  const auto out = dir.File("x.mp3");
  // Stopping is not an error: Run returns normally, and the file must have been finished as after
  // a full run.
  ConvertToMp3(MediaPath("sixty_seconds.wav"), out, Cbr128(), -1, -1, /*stopAtPoll=*/2);
  const auto probe = ProbeMp3(out);
  EXPECT_GT(probe.decodedSamples, 16000) << "about one second of real-time run";
  // The bounds are half a second and 6 s at 32000 Hz. A stop that was ignored would give about 60
  // s.
  EXPECT_LT(probe.decodedSamples, 6 * 32000);
  const auto bytes = test::ReadFileBytes(out);
  // Guards the iterator arithmetic below, which would step before the start of a shorter file.
  ASSERT_GE(bytes.size(), 128u);
  // An ID3v1 tag is the last 128 bytes of a file and begins with TAG. Finding it shows that the
  // closing steps ran despite the stop.
  EXPECT_EQ(std::string(bytes.end() - 128, bytes.end() - 125), "TAG");
}

// One source with the rate and channels it has, those its MP3 must have, and the number of encoder
// instances. Sources already at an MPEG-1 rate appear with one instance and with two. The 22050 Hz
// one appears only once, as a resampled stream is encoded serially anyway.
struct DepthCase {
  const char* file;
  int sourceRate;
  int sourceChannels;
  int outputChannels;
  int outputRate;
  unsigned instances;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.file << " on " << c.instances; }

class Mp3DepthTest : public testing::TestWithParam<DepthCase> {};

// Every sample format and any channel count reaches the encoder: mono and stereo as they
// are, more channels downmixed to stereo. With the Info frame's gapless trim the file
// decodes to exactly the source's length (within the encoder's resampling where it
// resamples).
TEST_P(Mp3DepthTest, BecomesAnMp3OfTheSourcesLength) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto out = dir.File("x.mp3");
  ConvertToMp3(MediaPath(c.file), out, Vbr32To320(), -1, -1, 0, c.instances);
  std::string why;
  EXPECT_TRUE(test::OutputIsValid(out, &why)) << why;
  const auto probe = ProbeMp3(out);
  EXPECT_EQ(probe.channels, c.outputChannels);
  EXPECT_EQ(probe.sampleRate, c.outputRate);
  // The source is counted with its own channels, so a six-channel frame takes 12 bytes, while the
  // MP3 is counted with its two.
  const auto sourceSamples =
      static_cast<std::int64_t>(test::DecodeWithFfmpeg(MediaPath(c.file)).size()) / (2 * c.sourceChannels);
  // For pcm8.wav, each 22050 source samples should become 32000.
  const double expected = static_cast<double>(sourceSamples) * c.outputRate / c.sourceRate;
  // Without resampling the length must be exact, also where two instances encode the stream.
  // Resampling may end up to two samples off.
  EXPECT_NEAR(static_cast<double>(probe.decodedSamples), expected, c.outputRate == c.sourceRate ? 0.0 : 2.0);
}

INSTANTIATE_TEST_SUITE_P(Sources, Mp3DepthTest,
                         testing::Values(DepthCase{"pcm8.wav", 22050, 1, 1, 32000, 1},
                                         DepthCase{"pcm24.wav", 48000, 2, 2, 48000, 1},
                                         DepthCase{"pcm24.wav", 48000, 2, 2, 48000, 2},
                                         DepthCase{"pcm32.wav", 44100, 2, 2, 44100, 1},
                                         DepthCase{"pcm32.wav", 44100, 2, 2, 44100, 2},
                                         DepthCase{"float32.wav", 44100, 2, 2, 44100, 1},
                                         DepthCase{"float32.wav", 44100, 2, 2, 44100, 2},
                                         DepthCase{"six_channels.wav", 48000, 6, 2, 48000, 1},
                                         DepthCase{"six_channels.wav", 48000, 6, 2, 48000, 2},
                                         DepthCase{"surround51.ac3", 48000, 6, 2, 48000, 1},
                                         DepthCase{"surround51.ac3", 48000, 6, 2, 48000, 2}),
                         [](const auto& p) {
                           // The same file appears with one and with two instances, so the count
                           // goes into the name to keep names unique, as GoogleTest requires.
                           return test::TestName(p.param.file) + "_" + std::to_string(p.param.instances);
                         });

TEST(Mp3Output, ADownmixIsNotedForTheLogLine) {
  struct Case {
    const char* file;
    const char* note;
  } cases[] = {{"surround51.ac3", "downmixed 5.1(side) to stereo"}, {"pcm16.wav", nullptr}};
  for (const auto& c : cases) {
    test::TempDir dir;
    // The converter is used directly because its account has to be read after Run, and
    // ConvertToMp3 keeps its converter to itself.
    Mp3Converter converter;
    converter.SetMp3Settings(Cbr128());
    converter.RenderSource(MediaPath(c.file));
    converter.SetOutputPath(dir.File("x.mp3"));
    converter.DisableClock();
    converter.Run();
    // The whole list is compared, so a stereo source must leave no note at all and the downmix
    // exactly one.
    EXPECT_EQ(converter.Account().notes, c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{}) << c.file;
  }
}

TEST(Mp3Output, EverySourceBecomesAnMp3OfItsLength) {
  struct Case {
    const char* file;
    int sourceRate;
    int sourceChannels;
    int outputRate;
  } cases[] = {{"tone.wma", 44100, 2, 44100}, {"clip.wmv", 44100, 2, 44100}, {"clip.rm", 8000, 1, 32000},
               {"clip.mpg", 44100, 2, 44100}, {"clip.mov", 44100, 2, 44100}, {"pcm16.wav", 44100, 2, 44100}};
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto out = dir.File("x.mp3");
    ConvertToMp3(MediaPath(c.file), out, Cbr128());
    const auto probe = ProbeMp3(out);
    EXPECT_EQ(probe.sampleRate, c.outputRate) << c.file;
    EXPECT_EQ(probe.channels, c.sourceChannels) << c.file;
    const auto sourceSamples =
        static_cast<double>(test::DecodeWithFfmpeg(MediaPath(c.file)).size()) / (2.0 * c.sourceChannels);
    // The only row that is resampled is clip.rm, where 8000 Hz to 32000 Hz makes four samples out
    // of each one.
    const double expected = sourceSamples * c.outputRate / c.sourceRate;
    // Constant bitrate output may be longer by the encoder's delay and padding, up to 2304
    // samples, but may fall short by no more than 64.
    EXPECT_GE(static_cast<double>(probe.decodedSamples), expected - 64) << c.file;
    EXPECT_LE(static_cast<double>(probe.decodedSamples), expected + 2 * 1152) << c.file;
  }
}

// One way to run the same source: bitrate method, range and number of instances. The name becomes
// the test's name, so it may hold only letters, digits and underscores.
struct RunCase {
  const char* name;
  bool vbr;
  std::int64_t begin;  // ten-thousandths of the duration
  std::int64_t end;
  unsigned instances;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class ParallelMp3OutputTest : public testing::TestWithParam<RunCase> {};

// A conversion through the graph writes, with several instances, a file that decodes to as
// many samples as the serial writer's.
TEST_P(ParallelMp3OutputTest, DecodesToAsManySamplesAsTheSerialRun) {
  const RunCase& c = GetParam();
  test::TempDir dir;
  const auto settings = c.vbr ? Vbr32To320() : Cbr128();
  // Leaves the number of instances at its default of 1, which makes this the serial reference.
  ConvertToMp3(MediaPath("music.flac"), dir.File("serial.mp3"), settings, c.begin, c.end);
  ConvertToMp3(MediaPath("music.flac"), dir.File("parallel.mp3"), settings, c.begin, c.end, 0, c.instances);
  std::string why;
  EXPECT_TRUE(test::OutputIsValid(dir.File("parallel.mp3"), &why)) << why;
  const auto serial = test::DecodeWithFfmpeg(dir.File("serial.mp3"));
  // This is 4 s of 44100 Hz stereo at 4 bytes per frame, 705600 bytes. It keeps two empty or
  // nearly empty decodes from passing as equal.
  EXPECT_GT(serial.size(), 44100u * 4 * 4);
  // Only the lengths have to agree. Segments encoded apart give different bytes, and the check
  // below uses that to show that the parallel path was really taken and didn't fall back to the
  // serial one.
  EXPECT_EQ(test::DecodeWithFfmpeg(dir.File("parallel.mp3")).size(), serial.size());
  EXPECT_NE(test::ReadFileBytes(dir.File("parallel.mp3")), test::ReadFileBytes(dir.File("serial.mp3")))
      << "encoded in segments";
}

// The trimmed rows keep 7531 of 10000 parts of the source, and one of them spreads that over eight
// instances.
INSTANTIATE_TEST_SUITE_P(Runs, ParallelMp3OutputTest,
                         testing::Values(RunCase{"WholeCbrTwo", false, -1, -1, 2},
                                         RunCase{"WholeVbrThree", true, -1, -1, 3},
                                         RunCase{"TrimmedCbrEight", false, 1234, 8765, 8},
                                         RunCase{"TrimmedVbrTwo", true, 1234, 8765, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// The encoder's resampler sees the whole stream: a stream that is resampled keeps to the
// serial writer, and its file is the serial one.
TEST(ParallelMp3Output, ResampledStreamIsEncodedSerially) {
  test::TempDir dir;
  // The range 0 to 3000 is the first 18 s. The source has 8000 Hz, so it has to be resampled to
  // 32000.
  ConvertToMp3(MediaPath("sixty_seconds.wav"), dir.File("serial.mp3"), Vbr32To320(), 0, 3000);
  ConvertToMp3(MediaPath("sixty_seconds.wav"), dir.File("parallel.mp3"), Vbr32To320(), 0, 3000, 0, 2);
  // Byte equality is the proof here: asking for two instances must change nothing in a stream that
  // is resampled.
  EXPECT_EQ(test::ReadFileBytes(dir.File("parallel.mp3")), test::ReadFileBytes(dir.File("serial.mp3")));
}

TEST(ParallelMp3Output, StoppedRunLeavesAWellFormedFile) {
  test::TempDir dir;
  const auto out = dir.File("x.mp3");
  // Two instances are at work when the second poll stops the run, so the segments encoded by then
  // still have to be joined into a valid file.
  ConvertToMp3(MediaPath("music.flac"), out, Vbr32To320(), -1, -1, /*stopAtPoll=*/2, 2);
  std::string why;
  EXPECT_TRUE(test::OutputIsValid(out, &why)) << why;
  const auto samples = test::DecodeWithFfmpeg(out).size() / 4;
  EXPECT_GT(samples, 44100u / 2) << "about one second of real-time run";
  // The bounds are half a second and 10 s of stereo at 4 bytes per frame: more than 22050 samples
  // and fewer than 441000.
  EXPECT_LT(samples, 44100u * 10);
}

}  // namespace
}  // namespace quorvane
