#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "WriterStatusPrinting.h"
#include "support/TestMedia.h"
#include "writers/EncodedAudioWriter.h"
#include "writers/ParallelOpusWriter.h"

namespace quorvane {
namespace {

using test::ReadFileBytes;

constexpr int kOpusRate = 48000;

// Music-like signals, the same in every channel but for its level.
enum class Signal { NoiseAndTones, Sweep, Transients };

std::vector<float> Make(Signal signal, std::size_t frames, int channels, int rate) {
  std::vector<float> pcm(frames * static_cast<std::size_t>(channels));
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 0.05);
  double phase = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    double value = 0.0;
    switch (signal) {
      case Signal::NoiseAndTones:
        value = noise(random) + 0.2 * std::sin(2 * M_PI * 440.0 * t) + 0.1 * std::sin(2 * M_PI * 1250.0 * t);
        break;
      case Signal::Sweep: {
        // 50 Hz up to just under the Nyquist frequency every three seconds.
        const double hz = 50.0 * std::pow(rate * 0.45 / 50.0, std::fmod(t, 3.0) / 3.0);
        phase += 2 * M_PI * hz / rate;
        value = 0.4 * std::sin(phase);
        break;
      }
      case Signal::Transients: {
        // A decaying click of noise every 0.37 s over a quiet tone.
        const double sinceClick = std::fmod(t, 0.37);
        value = 0.05 * std::sin(2 * M_PI * 330.0 * t) + noise(random) * 10.0 * std::exp(-sinceClick * 60.0);
        break;
      }
    }
    for (int c = 0; c < channels; ++c)
      pcm[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          static_cast<float>(std::clamp(value * (1.0 - 0.1 * c), -0.99, 0.99));
  }
  return pcm;
}

MediaType FloatType(int channels, int rate) { return MakePcmMediaType(PcmEncoding::Float, 32, channels, rate, 0); }

// prerollFrames -1: the serial writer. Feeds the PCM in pieces of an odd number of sample
// frames, as the graph delivers them.
WriterStatus EncodeOpus(int prerollFrames, const std::string& path, int channels, int rate,
                        const std::vector<float>& pcm) {
  std::unique_ptr<AudioFileWriter> writer;
  if (prerollFrames < 0) {
    writer = std::make_unique<EncodedAudioWriter>(OpusFormat(128));
  } else {
    writer = std::make_unique<ParallelOpusWriter>(OpusFormat(128), 2, static_cast<std::size_t>(prerollFrames));
  }
  writer->SetText(WriterParam::ParamOutputFileName, path);
  WriterStatus result = writer->Open(FloatType(channels, rate));
  if (Failed(result)) return result;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.data());
  const std::size_t total = pcm.size() * sizeof(float);
  const std::size_t pieceBytes = 4099 * static_cast<std::size_t>(channels) * sizeof(float);
  for (std::size_t at = 0; at < total && !Failed(result);) {
    const std::size_t piece = std::min(total - at, pieceBytes);
    result = writer->Write(bytes + at, static_cast<std::uint32_t>(piece));
    at += piece;
  }
  const WriterStatus closed = writer->Close();
  return Failed(result) ? result : closed;
}

// Decoded at 48 kHz, interleaved; ffmpeg trims the pre-skip and the end as the granule
// positions say.
std::vector<float> Decode(const std::string& path, int rate = kOpusRate) {
  const auto result = test::RunProcess(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-ar", std::to_string(rate), "-f", "f32le", "-"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  std::vector<float> pcm(result.output.size() / sizeof(float));
  std::memcpy(pcm.data(), result.output.data(), pcm.size() * sizeof(float));
  return pcm;
}

// Signal to noise ratio of `coded` against `source` over sample frames [from, to), in dB.
double Snr(const std::vector<float>& source, const std::vector<float>& coded, int channels, std::size_t from,
           std::size_t to) {
  double signal = 0.0;
  double noise = 0.0;
  const auto c = static_cast<std::size_t>(channels);
  for (std::size_t i = from * c; i < std::min({to * c, source.size(), coded.size()}); ++i) {
    signal += static_cast<double>(source[i]) * source[i];
    const double error = static_cast<double>(source[i]) - coded[i];
    noise += error * error;
  }
  return 10.0 * std::log10((signal + 1e-12) / (noise + 1e-12));
}

class ParallelOpusWriterTest : public testing::Test {
 protected:
  std::string Out(const std::string& name) const { return dir_.File(name); }

  test::TempDir dir_;
  test::ScopedEnvironment stateHome_{"XDG_STATE_HOME", dir_.File("state")};
};

struct LengthCase {
  const char* name;
  int rate;
  int channels;
  std::size_t frames;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class ParallelOpusLengthTest : public ParallelOpusWriterTest, public testing::WithParamInterface<LengthCase> {};

// The granule positions and the pre-skip are those of one encoder: the file decodes to as
// many samples as the serial one, which are the source's.
TEST_P(ParallelOpusLengthTest, DecodesToAsManySamplesAsTheSerialFile) {
  const LengthCase& c = GetParam();
  const auto pcm = Make(Signal::NoiseAndTones, c.frames, c.channels, c.rate);
  ASSERT_EQ(EncodeOpus(-1, Out("serial.opus"), c.channels, c.rate, pcm), WriterStatus::Ok);
  ASSERT_EQ(EncodeOpus(ParallelOpusWriter::kPrerollFrames, Out("parallel.opus"), c.channels, c.rate, pcm),
            WriterStatus::Ok);
  const auto serial = Decode(Out("serial.opus"), c.rate);
  const auto parallel = Decode(Out("parallel.opus"), c.rate);
  EXPECT_EQ(parallel.size(), serial.size());
  // Other rates are resampled to 48 kHz and back, which may round the length by one.
  const auto decodedFrames = static_cast<double>(parallel.size() / static_cast<std::size_t>(c.channels));
  EXPECT_NEAR(decodedFrames, static_cast<double>(c.frames), c.rate == kOpusRate ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ParallelOpusLengthTest,
    testing::Values(LengthCase{"OneSample", 48000, 2, 1}, LengthCase{"LessThanAFrame", 48000, 1, 959},
                    LengthCase{"ExactlyOneSegment", 48000, 2, 8 * 48000},
                    LengthCase{"TwoSegmentsAndAnOddTail", 48000, 2, 16 * 48000 + 1001},
                    LengthCase{"Mono8kHz", 8000, 1, 8000 * 20 + 3}, LengthCase{"Stereo44kHz", 44100, 2, 44100 * 17 + 5}),
    [](const testing::TestParamInfo<LengthCase>& param) { return std::string(param.param.name); });

struct SeamCase {
  const char* name;
  Signal signal;
  int channels;
  int rate;
};

void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

class ParallelOpusSeamTest : public ParallelOpusWriterTest, public testing::WithParamInterface<SeamCase> {};

// Against the source, the parallel file is as good as the serial one over the whole file
// (within 0.2 dB) and in the 50 ms windows at and after each joint (within 1 dB).
TEST_P(ParallelOpusSeamTest, JointsAreNoWorseThanTheSerialEncoding) {
  const SeamCase& c = GetParam();
  const std::size_t frames = 40 * static_cast<std::size_t>(c.rate) + 777;
  const auto pcm = Make(c.signal, frames, c.channels, c.rate);
  ASSERT_EQ(EncodeOpus(-1, Out("serial.opus"), c.channels, c.rate, pcm), WriterStatus::Ok);
  ASSERT_EQ(EncodeOpus(ParallelOpusWriter::kPrerollFrames, Out("parallel.opus"), c.channels, c.rate, pcm),
            WriterStatus::Ok);
  // Back at the source's rate, delay-aligned: the pre-skip and the resamplers' delays are trimmed.
  const auto serial = Decode(Out("serial.opus"), c.rate);
  const auto parallel = Decode(Out("parallel.opus"), c.rate);
  ASSERT_EQ(parallel.size(), serial.size());
  const double serialSnr = Snr(pcm, serial, c.channels, 0, frames);
  EXPECT_GE(Snr(pcm, parallel, c.channels, 0, frames), serialSnr - 0.2);
  // The joints, at 48 kHz every so many 20 ms frames, at the source's rate.
  const std::size_t segment = ParallelEncodedWriter::SegmentFrames(kOpusRate, 960, sizeof(float) * c.channels) * 960 *
                              static_cast<std::size_t>(c.rate) / kOpusRate;
  const std::size_t kWindow = static_cast<std::size_t>(c.rate) / 20;
  for (std::size_t joint = segment; joint + 3 * kWindow < frames; joint += segment) {
    for (std::size_t from = joint - kWindow / 2; from < joint + 2 * kWindow; from += kWindow) {
      const double expected = Snr(pcm, serial, c.channels, from, from + kWindow);
      EXPECT_GE(Snr(pcm, parallel, c.channels, from, from + kWindow), expected - 1.0)
          << "window from " << from << " at the joint at " << joint;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, ParallelOpusSeamTest,
                         testing::Values(SeamCase{"NoiseAndTonesStereo", Signal::NoiseAndTones, 2, 48000},
                                         SeamCase{"SweepMono", Signal::Sweep, 1, 48000},
                                         SeamCase{"TransientsStereo", Signal::Transients, 2, 48000},
                                         SeamCase{"NoiseAndTonesStereo44kHz", Signal::NoiseAndTones, 2, 44100},
                                         SeamCase{"SweepMono8kHz", Signal::Sweep, 1, 8000},
                                         SeamCase{"TransientsMono16kHz", Signal::Transients, 1, 16000}),
                         [](const testing::TestParamInfo<SeamCase>& param) { return std::string(param.param.name); });

// Without samples the file is what the serial writer leaves: none, since an Ogg stream
// without audio can't be read back.
TEST_F(ParallelOpusWriterTest, AStreamWithoutSamplesLeavesNoFile) {
  ASSERT_EQ(EncodeOpus(-1, Out("serial.opus"), 2, 48000, {}), WriterStatus::Ok);
  ASSERT_EQ(EncodeOpus(ParallelOpusWriter::kPrerollFrames, Out("parallel.opus"), 2, 48000, {}), WriterStatus::Ok);
  EXPECT_EQ(std::filesystem::exists(Out("parallel.opus")), std::filesystem::exists(Out("serial.opus")));
  EXPECT_FALSE(std::filesystem::exists(Out("parallel.opus")));
}

// Destroyed without Close (a converter torn down mid-stream): the instances stop.
TEST_F(ParallelOpusWriterTest, DestroyedMidStreamStopsItsInstances) {
  const auto pcm = Make(Signal::NoiseAndTones, 48000 * 30, 2, 48000);
  auto writer = std::make_unique<ParallelOpusWriter>(OpusFormat(128), 4);
  writer->SetText(WriterParam::ParamOutputFileName, Out("abandoned.opus"));
  ASSERT_EQ(writer->Open(FloatType(2, 48000)), WriterStatus::Ok);
  ASSERT_EQ(writer->Write(reinterpret_cast<const std::uint8_t*>(pcm.data()),
                          static_cast<std::uint32_t>(pcm.size() * sizeof(float))),
            WriterStatus::Ok);
  writer.reset();
}

// The surround encoder's analysis takes seconds to settle after a joint, longer than a
// pre-roll can pay for: more than two channels keep the serial writer.
TEST_F(ParallelOpusWriterTest, SurroundKeepsTheSerialWriter) {
  EXPECT_TRUE(ParallelOpusWriter::Suits(OpusFormat(128), FloatType(2, 44100)));
  EXPECT_FALSE(ParallelOpusWriter::Suits(OpusFormat(128), FloatType(3, 48000)));
  EXPECT_FALSE(ParallelOpusWriter::Suits(OggVorbisFormat(VorbisRateControl{}), FloatType(2, 48000)));
}

}  // namespace
}  // namespace quorvane
