#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "engine/converters/AsfConverter.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::MediaPath;

constexpr std::int64_t kSecond = 10'000'000;

// Records what the run reports; can ask it to stop once the output has got somewhere.
class ObservedAsfConverter : public AsfConverter {
 public:
  bool OnProgress(std::int64_t position, std::int64_t begin, std::int64_t end) override {
    if (firstBegin == -2) firstBegin = begin;
    lastPosition = position;
    lastEnd = end;
    if (stopAfter < 0) return true;
    // Holds the first poll until the writer has taken stopAfter of the source, then stops.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (CurrentPosition() < stopAfter && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
  }

  std::int64_t stopAfter = -1;  // -1: never stop
  std::int64_t firstBegin = -2;
  std::int64_t lastPosition = -1;
  std::int64_t lastEnd = -1;
};

// The WMA task's calls, in its order: a system profile by index, else the built-in one.
void ConvertToWma(AsfConverter& converter, const std::string& source, const std::string& destination, int index,
                  std::int64_t begin = -1, std::int64_t end = -1) {
  WmProfileManager manager;
  std::shared_ptr<WmProfile> profile;
  manager.LoadSystemProfile(index, WMT_VER_8_0, &profile);
  converter.SetProfileManager(&manager);
  converter.RenderSource(source);
  converter.SetOutputPath(destination);
  converter.SetRange(begin, end);
  converter.AudioOnly = false;
  converter.DisableClock();
  if (profile)
    converter.UseProfile(*profile);
  else
    converter.UseBuiltInProfile("PROFILE_AV9");
  converter.Run();
}

void ConvertToWma(const std::string& source, const std::string& destination, int index, std::int64_t begin = -1,
                  std::int64_t end = -1) {
  AsfConverter converter;
  ConvertToWma(converter, source, destination, index, begin, end);
}

using Fields = std::map<std::string, std::string>;

// ffprobe's view of a file: one set of fields per stream, in stream order.
std::vector<Fields> ProbeStreams(const std::string& path) {
  const auto r = test::RunProcess({"ffprobe", "-v", "error", "-show_entries",
                                   "stream=codec_type,codec_name,sample_rate,channels,bit_rate,width,height",
                                   "-of", "compact=p=0", path});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  std::vector<Fields> streams;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    Fields fields;
    std::istringstream items(line);
    for (std::string item; std::getline(items, item, '|');) {
      const auto equals = item.find('=');
      if (equals != std::string::npos) fields[item.substr(0, equals)] = item.substr(equals + 1);
    }
    streams.push_back(fields);
  }
  return streams;
}

double ProbeDuration(const std::string& path) {
  const auto r = test::RunProcess(
      {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", path});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  return std::atof(r.output.c_str());
}

// The frequency of the first channel of 16-bit interleaved PCM, from its zero crossings.
double DominantFrequency(const std::vector<std::uint8_t>& pcm, int channels, int sampleRate) {
  const std::size_t frames = pcm.size() / (2u * channels);
  int crossings = 0;
  bool wasNegative = false;
  for (std::size_t i = 0; i < frames; ++i) {
    const auto* sample = &pcm[i * 2u * channels];
    const bool negative = static_cast<std::int16_t>(sample[0] | (sample[1] << 8)) < 0;
    if (i > 0 && negative != wasNegative) ++crossings;
    wasNegative = negative;
  }
  return crossings / 2.0 / (static_cast<double>(frames) / sampleRate);
}

struct ProfileCase {
  const char* name;
  const char* source;
  int index;
  const char* sampleRate;
  const char* channels;
  const char* bitRate;
  const char* videoSize;  // "" when the file must have no video stream
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class WmaProfileTest : public testing::TestWithParam<ProfileCase> {};

TEST_P(WmaProfileTest, WritesTheProfilesStreamsAsAnIndependentReaderSeesThem) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto out = dir.File("out.wma");
  ConvertToWma(MediaPath(c.source), out, c.index);

  const auto streams = ProbeStreams(out);
  const bool video = *c.videoSize != '\0';
  ASSERT_EQ(streams.size(), video ? 2u : 1u);
  EXPECT_EQ(streams[0].at("codec_type"), "audio");
  EXPECT_EQ(streams[0].at("codec_name"), "wmav2");
  EXPECT_EQ(streams[0].at("sample_rate"), c.sampleRate);
  EXPECT_EQ(streams[0].at("channels"), c.channels);
  EXPECT_EQ(streams[0].at("bit_rate"), c.bitRate);
  if (video) {
    EXPECT_EQ(streams[1].at("codec_type"), "video");
    EXPECT_EQ(streams[1].at("codec_name"), "wmv2");
    EXPECT_EQ(streams[1].at("width") + "x" + streams[1].at("height"), c.videoSize);
  }
  EXPECT_NEAR(ProbeDuration(out), 3.0, 0.15);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, WmaProfileTest,
    testing::Values(ProfileCase{"audio_profile_21", "tone.mp3", 21, "44100", "2", "128000", ""},
                    ProfileCase{"index_27_falls_back_to_built_in", "tone.mp3", 27, "32000", "2", "40000", ""},
                    ProfileCase{"index_minus_1_falls_back_to_built_in", "pcm16.wav", -1, "32000", "2", "40000", ""},
                    ProfileCase{"built_in_with_video_source", "clip.avi", 27, "32000", "2", "40000", "320x240"},
                    ProfileCase{"audio_profile_drops_the_video", "clip.wmv", 21, "44100", "2", "128000", ""},
                    ProfileCase{"video_profile_0", "clip.mpg", 0, "32000", "2", "32000", "208x160"},
                    ProfileCase{"video_profile_2_mono", "clip.mov", 2, "22050", "1", "24000", "160x120"},
                    ProfileCase{"mono_8k_source_to_stereo", "voice.ra", 21, "44100", "2", "128000", ""},
                    ProfileCase{"six_channel_wav_downmixed", "six_channels.wav", 21, "44100", "2", "128000", ""},
                    ProfileCase{"surround_ac3_downmixed", "surround51.ac3", 21, "44100", "2", "128000", ""},
                    ProfileCase{"pcm24_wav", "pcm24.wav", 21, "44100", "2", "128000", ""},
                    ProfileCase{"float_wav", "float32.wav", 21, "44100", "2", "128000", ""},
                    ProfileCase{"pcm8_wav_mono_profile", "pcm8.wav", 15, "22050", "1", "24000", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WmaOutput, ADownmixIsNotedForTheLogLine) {
  struct Case {
    const char* source;
    int index;
    std::vector<std::string> notes;
  } cases[] = {{"surround51.ac3", 21, {"downmixed 5.1(side) to stereo"}},
               {"six_channels.wav", 15, {"downmixed 5.1 to mono"}},
               {"pcm16.wav", 15, {}}};
  for (const auto& c : cases) {
    test::TempDir dir;
    AsfConverter converter;
    ConvertToWma(converter, MediaPath(c.source), dir.File("out.wma"), c.index);
    EXPECT_EQ(converter.Account().notes, c.notes) << c.source;
  }
}

TEST(WmaOutput, BitrateOfProfile21IsAbout128Kbps) {
  test::TempDir dir;
  const auto out = dir.File("out.wma");
  ConvertToWma(MediaPath("sixty_seconds.wav"), out, 21);
  const double kbps = static_cast<double>(fs::file_size(out)) * 8 / ProbeDuration(out) / 1000;
  EXPECT_NEAR(kbps, 128, 128 * 0.1);
}

TEST(WmaOutput, ASourceWithTwoAudioStreamsKeepsOnlyTheFirst) {
  test::TempDir dir;
  const auto out = dir.File("out.wma");
  ConvertToWma(MediaPath("two_audio.avi"), out, 21);
  const auto streams = ProbeStreams(out);
  ASSERT_EQ(streams.size(), 1u);
  // The first stream is a 440 Hz tone, the second an 880 Hz one.
  EXPECT_NEAR(DominantFrequency(test::DecodeWithFfmpeg(out), 2, 44100), 440, 10);
}

struct RangeCase {
  const char* name;
  const char* source;
  int index;
  std::int64_t begin;  // ten-thousandths of the duration
  std::int64_t end;
  // ASF places the video one audio frame late, so a file with video runs longer by that.
  double tolerance;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class WmaRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(WmaRangeTest, HoldsTheRangesLengthAndReportsProgressInSourceTime) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto out = dir.File("out.wma");
  const double duration = ProbeDuration(MediaPath(c.source));
  const double begin = c.begin == -1 ? 0 : duration * static_cast<double>(c.begin) * 0.0001;
  const double end = c.end == -1 ? duration : duration * static_cast<double>(c.end) * 0.0001;
  ObservedAsfConverter converter;
  ConvertToWma(converter, MediaPath(c.source), out, c.index, c.begin, c.end);
  EXPECT_NEAR(ProbeDuration(out), end - begin, c.tolerance);
  EXPECT_NEAR(static_cast<double>(converter.firstBegin) / kSecond, begin, 0.001);
  EXPECT_NEAR(static_cast<double>(converter.lastPosition) / kSecond, end, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, WmaRangeTest,
    testing::Values(RangeCase{"middle_half", "sixty_seconds.wav", 21, 2500, 7500, 0.05},
                    RangeCase{"from_the_start", "sixty_seconds.wav", 21, -1, 2500, 0.05},
                    RangeCase{"to_the_end", "sixty_seconds.wav", 21, 7500, -1, 0.05},
                    RangeCase{"from_an_mp3", "sixty_seconds.mp3", 21, 1000, 2000, 0.05},
                    RangeCase{"with_video", "clip.avi", 27, 3333, 10000, 0.15}),
    [](const auto& p) { return std::string(p.param.name); });

struct FailureCase {
  const char* name;
  const char* source;
  int index;
  std::uint32_t kind;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class WmaFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(WmaFailureTest, RaisesItsKindAndLeavesNoFile) {
  const auto& c = GetParam();
  test::TempDir dir;
  const auto out = dir.File("out.wma");
  try {
    ConvertToWma(MediaPath(c.source), out, c.index);
    FAIL() << "converted " << c.source;
  } catch (const CTVException& e) {
    EXPECT_EQ(e.kind, c.kind);
    if (c.kind != ExceptionKind::PlatformFailure) {
      EXPECT_EQ(e.code, 0);
    }
  }
  EXPECT_FALSE(fs::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, WmaFailureTest,
    testing::Values(FailureCase{"video_only_profile", "clip.wmv", 22, ExceptionKind::NothingToConvert},
                    FailureCase{"video_only_source", "video_only.avi", 21, ExceptionKind::NothingToConvert},
                    FailureCase{"missing_source", "no_such_file.mp3", 21, ExceptionKind::SourceMissing},
                    FailureCase{"undecodable_source", "not_media.wav", 21, ExceptionKind::SourceUnusable}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WmaOutput, AWriteThatFailsFailsTheConversionAndSaysWhy) {
  test::TempDir dir;
  try {
    const test::FileSizeLimit diskFull(64 * 1024);
    ConvertToWma(MediaPath("sixty_seconds.wav"), dir.File("out.wma"), 21);
    FAIL() << "a full disk was reported as converted";
  } catch (const CTVException& e) {
    EXPECT_EQ(e.kind, ExceptionKind::OutputFailed);
    EXPECT_NE(e.message.find("File too large"), std::string::npos) << e.message;
  }
}

TEST(WmaOutput, AFifoUnderTheOutputNameIsNeverReplacedNorOpened) {
  test::TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("out.wma").c_str(), 0600), 0);
  ConvertToWma(MediaPath("tone.mp3"), dir.File("out.wma"), 21);
  EXPECT_EQ(fs::status(dir.File("out.wma")).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_regular_file(dir.File("out_001.wma")));
}

TEST(WmaOutput, AnOutputFolderThatDoesNotExistFailsBeforeTheRun) {
  test::TempDir dir;
  EXPECT_THROW(ConvertToWma(MediaPath("tone.mp3"), dir.File("missing/out.wma"), 21), CTVException);
}

TEST(WmaOutput, AStoppedConversionLeavesAPlayableFile) {
  test::TempDir dir;
  const auto source = dir.File("ten_minutes.wav");
  ASSERT_EQ(test::RunProcess({"sox", "-V1", "-n", "-r", "8000", "-c", "1", "-b", "16", source, "synth", "600",
                              "sine", "440"})
                .exitCode,
            0);
  const auto out = dir.File("out.wma");
  ObservedAsfConverter converter;
  converter.stopAfter = 2 * kSecond;
  ConvertToWma(converter, source, out, 21);

  const double seconds = ProbeDuration(out);
  EXPECT_GE(seconds, 1.9);
  EXPECT_LT(seconds, 600);
  const auto decoded = test::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", out, "-f", "null", "-"});
  EXPECT_EQ(decoded.exitCode, 0);
  EXPECT_EQ(decoded.errors, "");
  EXPECT_NEAR(static_cast<double>(test::DecodeWithFfmpeg(out).size()) / (4 * 44100), seconds, 0.1);
}

}  // namespace
}  // namespace quorvane
