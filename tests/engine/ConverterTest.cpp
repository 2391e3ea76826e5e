/*
 * Drives a converter directly, without the runner, to check how a range given in ten-thousandths
 * becomes media times and samples, and how the run loop polls, stops and finishes. A subclass
 * opens the protected range state and records each progress call; the helper Convert puts the
 * calls into the order in which they are needed. Samples are compared with the source itself or
 * with a full decode by ffmpeg, and the rescaling and polling rules are also checked with plain
 * numbers, without any media.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/converters/Mp3Converter.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

using test::MediaPath;

constexpr std::int64_t kSecond = 10'000'000;

// Exposes the range state and records the progress calls of a real WAV conversion.
class ObservedConverter : public Mp3Converter {
 public:
  using Converter::rangeBegin;
  using Converter::rangeEnd;
  using Converter::knownDuration;

  // Switches the MP3 converter to WAV output, so the written samples can be compared with the
  // source byte for byte.
  ObservedConverter() { SetMp3Output(false); }

  bool OnProgress(std::int64_t position, std::int64_t, std::int64_t) override {
    ++progressCalls;
    lastPosition = position;
    // Returns false from call number stopAtCall onwards, so a further call after the stop does not
    // ask the run to continue.
    return progressCalls < stopAtCall || stopAtCall == 0;
  }
  // Notes whether the graph was already gone when the hook ran; code in this hook must not count
  // on it.
  void OnRunFinished() override { graphReleasedBeforeFinish = graph == nullptr; }

  int progressCalls = 0;
  int stopAtCall = 0;  // 0: never ask to stop
  std::int64_t lastPosition = -1;
  bool graphReleasedBeforeFinish = false;
};

// Source, destination and range have to be set before Run. A paced run keeps the clock and plays
// in real time, which gives the stop tests time to act; the others run as fast as they can.
void Convert(ObservedConverter& converter, const std::string& source, const std::string& destination,
             std::int64_t begin, std::int64_t end, bool paced = false) {
  converter.RenderSource(source);
  converter.SetOutputPath(destination);
  converter.SetRange(begin, end);
  if (!paced) converter.DisableClock();
  converter.Run();
}

struct RangeCase {
  const char* name;
  std::int64_t begin;
  std::int64_t end;
  std::int64_t firstSample;  // at 8000 Hz
  std::int64_t stopSample;
  std::int64_t appliedBegin;  // media times after the range is applied
  std::int64_t appliedEnd;
};

// GoogleTest finds this function by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ConverterRangeTest : public testing::TestWithParam<RangeCase> {};

// The sixty-second source is 8000 Hz mono 16-bit: sample i covers i / 8000 s.
TEST_P(ConverterRangeTest, OutputHoldsExactlyTheSamplesOfTheRange) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto out = dir.File("out.wav");
  ObservedConverter converter;
  Convert(converter, MediaPath("sixty_seconds.wav"), out, c.begin, c.end);

  // The duration stays at -1 when neither end is set, since a whole conversion does not need it.
  // That is also why a source of unknown length can still be converted whole.
  EXPECT_EQ(converter.knownDuration, c.begin == -1 && c.end == -1 ? -1 : 60 * kSecond);
  EXPECT_EQ(converter.rangeEnd, c.appliedEnd);
  EXPECT_EQ(test::ReadAudioFacts(out).samples, c.stopSample - c.firstSample);
  const auto source = test::WavDataBytes(MediaPath("sixty_seconds.wav"));
  const auto written = test::WavDataBytes(out);
  // Samples are mono with 16 bits, thus two bytes each. The size must be right before std::equal
  // runs, because it reads as many bytes from the source as were written.
  ASSERT_EQ(written.size(), static_cast<std::size_t>(c.stopSample - c.firstSample) * 2);
  EXPECT_TRUE(std::equal(written.begin(), written.end(), source.begin() + c.firstSample * 2));
  EXPECT_EQ(converter.rangeBegin, c.appliedBegin);
}

TEST_P(ConverterRangeTest, MpegSourceTrimsToTheSameSamplesAsAFullDecode) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto out = dir.File("out.wav");
  ObservedConverter converter;
  Convert(converter, MediaPath("sixty_seconds.mp3"), out, c.begin, c.end);
  const auto full = test::DecodeWithFfmpeg(MediaPath("sixty_seconds.mp3"));
  const auto fullSamples = static_cast<std::int64_t>(full.size() / 2);
  // The range is a share of this file's own duration; sample i lies at i / 8000 s.
  const auto sampleAt = [](std::int64_t time) { return (time * 8000 + kSecond - 1) / kSecond; };
  const std::int64_t first = c.begin == -1 ? 0 : sampleAt(converter.rangeBegin);
  // The duration may reach past the last decoded sample, so the stop is held to the number ffmpeg
  // delivers.
  const std::int64_t stop = c.end == -1 ? fullSamples : std::min(sampleAt(converter.rangeEnd), fullSamples);
  const auto written = test::WavDataBytes(out);
  ASSERT_EQ(static_cast<std::int64_t>(written.size() / 2), stop - first);
  // Decoding restarts a second before the begin, so the decoder has settled by then.
  EXPECT_TRUE(std::equal(written.begin(), written.end(), full.begin() + first * 2));
}

// OffGrid takes 1 and 9999 ten-thousandths of 60 s: 6 ms and 59.994 s, or samples 48 and 479952.
// An open end becomes 60 s as soon as a begin is set, while Whole keeps its end at -1. The case
// names become part of the test names and must therefore be unique.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ConverterRangeTest,
    testing::Values(RangeCase{"Whole", -1, -1, 0, 480000, 0, -1},
                    RangeCase{"FromAQuarter", 2500, -1, 120000, 480000, 15 * kSecond, 60 * kSecond},
                    RangeCase{"ZeroToTenThousand", 0, 10000, 0, 480000, 0, 60 * kSecond},
                    RangeCase{"Middle", 2500, 7500, 120000, 360000, 15 * kSecond, 45 * kSecond},
                    RangeCase{"OffGrid", 1, 9999, 48, 479952, 60000, 599'940'000}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ConverterRange, UnknownDurationFailsBeforeAnyOutput) {
  test::TempDir dir;
  const auto out = dir.File("out.wav");
  ObservedConverter converter;
  try {
    // A share of 5000 ten-thousandths cannot be turned into a time without a duration. The failure
    // has to come before the output file is created.
    Convert(converter, MediaPath("unknown_duration.mkv"), out, -1, 5000);
    FAIL() << "a range needs a duration";
  } catch (const CTVException& e) {
    EXPECT_EQ(e.kind, ExceptionKind::PlatformFailure);
    EXPECT_EQ(e.code, E_NOTIMPL);
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(ConverterRange, UnknownDurationStillConvertsWhole) {
  test::TempDir dir;
  const auto out = dir.File("out.wav");
  ObservedConverter converter;
  Convert(converter, MediaPath("unknown_duration.mkv"), out, -1, -1);
  // The fixture holds three seconds at 44100 Hz.
  EXPECT_EQ(test::ReadAudioFacts(out).samples, 3 * 44100);
}

// A converter whose output graph reports another duration than the playback graph did.
class RescalingConverter : public ObservedConverter {
 public:
  // These overrides stand in for the graph, so AdjustRange can be tested with chosen numbers and
  // without rendering anything.
  std::int64_t Duration() override { return reportedDuration; }
  std::int64_t CurrentPosition() override { return reportedPosition; }
  void Adjust() { AdjustRange(); }
  std::int64_t reportedDuration = 0;
  std::int64_t reportedPosition = 0;
};

TEST(ConverterRange, AdjustRangeRescalesToTheOutputGraphsDuration) {
  // The end is scaled by new over old duration: 45 s * 59 / 60 = 44.25 s. The begin follows the
  // reported position, even where that differs from the scaled 14.75 s, and becomes 0 when the
  // position is -1. An unknown new duration leaves the end as it was.
  struct Case {
    std::int64_t newDuration, position, expectedBegin, expectedEnd;
  } cases[] = {
      // 60 s became 59 s: 15..45 s turns into 14.75..44.25 s, then the begin is where the graph is.
      {59 * kSecond, 147'500'000, 147'500'000, 442'500'000},
      {59 * kSecond, 150'000'000, 150'000'000, 442'500'000},
      {60 * kSecond, 150'000'000, 150'000'000, 450'000'000},
      {-1, 150'000'000, 150'000'000, 450'000'000},
      {59 * kSecond, -1, 0, 442'500'000},
  };
  for (const auto& c : cases) {
    RescalingConverter converter;
    converter.knownDuration = 60 * kSecond;
    converter.rangeBegin = 15 * kSecond;
    converter.rangeEnd = 45 * kSecond;
    converter.reportedDuration = c.newDuration;
    converter.reportedPosition = c.position;
    converter.Adjust();
    EXPECT_EQ(converter.rangeBegin, c.expectedBegin) << c.newDuration << " " << c.position;
    EXPECT_EQ(converter.rangeEnd, c.expectedEnd) << c.newDuration << " " << c.position;
    // The duration first learned stays in place; only the range is adapted.
    EXPECT_EQ(converter.knownDuration, 60 * kSecond);
  }
}

TEST(ConverterRunLoop, PollsFasterInTheLastTenSeconds) {
  const std::int64_t end = 100 * kSecond;
  // Ten seconds are 100'000'000 units. The short interval starts at exactly that distance, holds
  // while something remains, and is not chosen at the end itself or when the end is unknown.
  EXPECT_EQ(Converter::NextPollInterval(1000, end, end - 100'000'000), 20);
  EXPECT_EQ(Converter::NextPollInterval(1000, end, end - 100'000'001), 1000);
  EXPECT_EQ(Converter::NextPollInterval(1000, end, end - 1), 20);
  EXPECT_EQ(Converter::NextPollInterval(1000, end, end), 1000);
  EXPECT_EQ(Converter::NextPollInterval(20, end, end - 100'000'001), 20) << "once fast, it stays fast";
  EXPECT_EQ(Converter::NextPollInterval(1000, -1, 5), 1000);
}

TEST(ConverterRunLoop, StopDuringTheFirstPollEndsNormallyWithAValidFile) {
  test::TempDir dir;
  const auto out = dir.File("out.wav");
  ObservedConverter converter;
  converter.stopAtCall = 1;
  // Without pacing the whole minute could be converted before the first poll had a chance to stop
  // it.
  Convert(converter, MediaPath("sixty_seconds.wav"), out, -1, -1, /*paced=*/true);
  EXPECT_EQ(converter.progressCalls, 2) << "the first poll, then the one after the loop";
  EXPECT_TRUE(converter.graphReleasedBeforeFinish);
  EXPECT_LT(test::ReadAudioFacts(out).samples, 480000);
}

TEST(ConverterRunLoop, StoppedRunKeepsAValidPrefixOfTheSource) {
  test::TempDir dir;
  const auto out = dir.File("out.wav");
  ObservedConverter converter;
  converter.stopAtCall = 2;  // the poll after one second of real-time playback
  Convert(converter, MediaPath("sixty_seconds.wav"), out, -1, -1, /*paced=*/true);
  const auto facts = test::ReadAudioFacts(out);
  // About one second of playback is 8000 samples. The wide limits, from half a second to three
  // seconds, allow for buffering and a busy machine.
  EXPECT_GT(facts.samples, 4000);
  EXPECT_LT(facts.samples, 24000);
  const auto source = test::WavDataBytes(MediaPath("sixty_seconds.wav"));
  const auto written = test::WavDataBytes(out);
  // The output is shorter than the source, so this compares just its beginning: a stop may shorten
  // the file but not alter what was written.
  EXPECT_TRUE(std::equal(written.begin(), written.end(), source.begin()));
}

TEST(ConverterRunLoop, ReportsTheRangeAndEndsAtItsEnd) {
  test::TempDir dir;
  ObservedConverter converter;
  Convert(converter, MediaPath("sixty_seconds.wav"), dir.File("out.wav"), 2500, 7500);
  EXPECT_EQ(converter.rangeBegin, 15 * kSecond);
  EXPECT_GE(converter.progressCalls, 2);
  // Positions are times in the source, not offsets from the begin of the range, so they lie
  // between 15 s and 45 s. The upper limit is strict because the last position is where a buffer
  // starts.
  EXPECT_GE(converter.lastPosition, 15 * kSecond);
  EXPECT_LT(converter.lastPosition, 45 * kSecond);
}

TEST(ConverterTiming, ElapsedMillisecondsGrowsFromTheRunsStart) {
  test::TempDir dir;
  ObservedConverter converter;
  Convert(converter, MediaPath("pcm16.wav"), dir.File("out.wav"), -1, -1);
  // The short source needs far less than a minute. The limit is loose on purpose of timing
  // differences, but a count not taken from this run's start would most likely exceed it.
  EXPECT_LT(converter.ElapsedMilliseconds(), 60'000u);
}

}  // namespace
}  // namespace quorvane
