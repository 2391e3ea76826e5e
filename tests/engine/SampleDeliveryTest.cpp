/*
 * Checks which sample format and channels a sink receives from the graph, and that the samples
 * themselves arrive intact or correctly mixed. Deliver renders a file, swaps its first audio
 * renderer for a CapturingSink that carries an AudioRequest, runs the graph without a clock and
 * returns the bytes caught. The tests compare these with the source's own data or with computed
 * levels. The last test asks the graph about refusals and downmix notes without running it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/MediaGraph.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

using test::MediaPath;

// Keeps every byte it is given.
class CapturingSink : public AudioSink {
 public:
  explicit CapturingSink(AudioRequest request) : request_(request) {}
  AudioRequest RequestedFormat() const override { return request_; }
  // The buffer is copied under the lock, as the graph may call from a thread of its own. Returning
  // S_OK lets delivery go on.
  HRESULT BufferCB(double, const std::uint8_t* buffer, long length) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    pcm.insert(pcm.end(), buffer, buffer + length);
    return S_OK;
  }
  // Read without the lock, so only once the graph has stopped.
  std::vector<std::uint8_t> pcm;

 private:
  AudioRequest request_;
  std::mutex mutex_;
};

// The 2 is an upper limit on channels, not a demand: a mono file still arrives as mono. A request
// of {0, 0, 2} without the last two fields is refused a six-channel source in the last test.
const AudioRequest kStereoAtNativeDepth{0, 0, 2, SampleFormats::NativeDepth, true};
const AudioRequest kStereoFloat{0, 0, 2, SampleFormats::Float, true};

// Runs the first audio stream of `file` into a sink with `request`; the type it was given.
std::vector<std::uint8_t> Deliver(const std::string& file, const AudioRequest& request, MediaType* type = nullptr) {
  MediaGraph graph;
  EXPECT_EQ(graph.RenderFile(MediaPath(file)), S_OK) << file;
  const auto audio = graph.Renderers(RendererKind::Audio);
  // Without an audio stream there is nothing to replace, and the caller gets an empty vector.
  if (audio.empty()) return {};
  // The type is asked for with the same request the sink will carry, while the original renderer
  // is still in place.
  if (type) {
    EXPECT_EQ(graph.AudioConnectionType(audio[0], request, *type), S_OK);
  }
  auto sink = std::make_shared<CapturingSink>(request);
  EXPECT_EQ(graph.ReplaceRenderer(audio[0], sink), S_OK);
  // Without a sync source the file runs through as fast as it decodes and not at playing speed,
  // which keeps it well within the ten-second wait.
  graph.SetSyncSource(false);
  graph.Run();
  EXPECT_EQ(graph.Events().Wait(10'000), GraphEvent::Complete) << file;
  // Stopping comes before the sink's bytes are read, so no delivery can be adding to them.
  graph.Stop();
  return sink->pcm;
}

// Copies instead of casting, which keeps clear of alignment and aliasing rules. Bytes short of a
// whole float at the end are dropped.
std::vector<float> Floats(const std::vector<std::uint8_t>& bytes) {
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// A source, the request made for it and the format expected in return; bits is the size of a
// stored sample.
struct TypeCase {
  const char* file;
  AudioRequest request;
  PcmEncoding encoding;
  int bits;
  int channels;
};

// What each source reaches a sink as, by the formats the sink takes: a sink that takes 16
// bits gets what it always got; one that takes the native depth loses nothing.
TEST(SampleDelivery, ASinkGetsTheSampleFormatItAsksFor) {
  const TypeCase cases[] = {
      {"tone.mp3", {}, PcmEncoding::SignedInt, 16, 2},
      {"tone.mp3", kStereoAtNativeDepth, PcmEncoding::Float, 32, 2},
      {"tone.mp3", kStereoFloat, PcmEncoding::Float, 32, 2},
      {"pcm8.wav", {}, PcmEncoding::UnsignedInt, 8, 1},
      {"pcm8.wav", kStereoAtNativeDepth, PcmEncoding::SignedInt, 16, 1},
      {"pcm16.wav", kStereoAtNativeDepth, PcmEncoding::SignedInt, 16, 2},
      {"pcm24.wav", {}, PcmEncoding::SignedInt, 24, 2},
      {"pcm24.wav", kStereoAtNativeDepth, PcmEncoding::SignedInt, 32, 2},
      {"pcm32.wav", kStereoAtNativeDepth, PcmEncoding::SignedInt, 32, 2},
      {"float32.wav", kStereoAtNativeDepth, PcmEncoding::Float, 32, 2},
      {"surround51.ac3", {}, PcmEncoding::SignedInt, 16, 6},
      {"surround51.ac3", kStereoAtNativeDepth, PcmEncoding::Float, 32, 2},
      {"six_channels.wav", kStereoAtNativeDepth, PcmEncoding::SignedInt, 16, 2},
  };
  for (const auto& c : cases) {
    MediaType type;
    const auto pcm = Deliver(c.file, c.request, &type);
    const auto wave = ReadWaveFormat(type);
    // The format is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(wave) << c.file;
    EXPECT_EQ(ReadPcmEncoding(type), c.encoding) << c.file;
    EXPECT_EQ(wave->bitsPerSample, c.bits) << c.file;
    EXPECT_EQ(wave->channels, c.channels) << c.file;
    // A frame holds one sample for each channel: six channels of 16 bits make 12 bytes, two of 24
    // bits make 6. The delivered bytes must be a whole number of such frames.
    EXPECT_EQ(wave->blockAlign, c.channels * c.bits / 8) << c.file;
    EXPECT_EQ(pcm.size() % wave->blockAlign, 0u) << c.file;
    EXPECT_GT(pcm.size(), 0u) << c.file;
  }
}

TEST(SampleDelivery, TwentyFourBitSamplesReachANativeDepthSinkWhole) {
  const auto source = test::WavDataBytes(MediaPath("pcm24.wav"));
  const auto pcm = Deliver("pcm24.wav", kStereoAtNativeDepth);
  ASSERT_EQ(pcm.size(), source.size() / 3 * 4);
  for (std::size_t i = 0; i < source.size() / 3; ++i) {
    // The three source bytes move to the top of a 32-bit sample with a zero below them: 0x123456,
    // stored as 56 34 12, arrives as 00 56 34 12. Three bytes become four, hence the size check
    // above.
    const std::uint8_t expected[4] = {0, source[3 * i], source[3 * i + 1], source[3 * i + 2]};
    ASSERT_EQ(std::memcmp(&pcm[4 * i], expected, 4), 0) << "sample " << i;
  }
}

TEST(SampleDelivery, FloatSourcesReachAFloatSinkUnchanged) {
  EXPECT_EQ(Deliver("float32.wav", kStereoAtNativeDepth), test::WavDataBytes(MediaPath("float32.wav")));
}

// Steps by two, so the samples must be interleaved stereo and channel 0 or 1.
double Peak(const std::vector<float>& interleaved, int channel) {
  double peak = 0;
  for (std::size_t i = static_cast<std::size_t>(channel); i < interleaved.size(); i += 2)
    peak = std::max(peak, std::fabs(static_cast<double>(interleaved[i])));
  return peak;
}

// The stereo downmix of 5.1: L = FL + 0.707 C + 0.707 SL (and R likewise), scaled by the sum
// of those weights so that full-scale channels can't clip; the LFE channel is left out.
TEST(SampleDelivery, FiveOneIsDownmixedWithTheStandardWeights) {
  // The weights add up to 1 + 0.707 + 0.707, about 2.414.
  const double scale = 1.0 + 2 * M_SQRT1_2;
  const auto centre = Floats(Deliver("centre_only.wav", kStereoFloat));
  ASSERT_EQ(centre.size(), 2u * 2 * 48000);
  // The centre tone is taken to peak at half of 16-bit full scale, about 0.49998. Weighted by
  // 0.707 and divided by 2.414, it should reach about 0.1464 in both output channels.
  const double centrePeak = 0.5 * 32767.0 / 32768.0;
  EXPECT_NEAR(Peak(centre, 0), centrePeak * M_SQRT1_2 / scale, 1e-3);
  EXPECT_NEAR(Peak(centre, 1), centrePeak * M_SQRT1_2 / scale, 1e-3);
  for (std::size_t i = 0; i < centre.size(); i += 2) ASSERT_EQ(centre[i], centre[i + 1]) << "frame " << i / 2;

  const auto lfe = Floats(Deliver("lfe_only.wav", kStereoFloat));
  ASSERT_EQ(lfe.size(), 2u * 2 * 48000);
  // Exact zero, with no tolerance: any share of the LFE channel in the mix would show here.
  EXPECT_EQ(Peak(lfe, 0), 0.0);
  EXPECT_EQ(Peak(lfe, 1), 0.0);
}

TEST(SampleDelivery, OnlyASinkThatAsksForADownmixGetsOne) {
  MediaGraph graph;
  ASSERT_EQ(graph.RenderFile(MediaPath("surround51.ac3")), S_OK);
  const auto audio = graph.Renderers(RendererKind::Audio)[0];
  // The refusal is a sentence, and an empty string means that the request is accepted.
  EXPECT_EQ(graph.AudioRefusal(audio, AudioRequest{0, 0, 2}),
            "the audio has 6 channels, more than the output carries (2)");
  EXPECT_EQ(graph.AudioRefusal(audio, kStereoAtNativeDepth), "");
  EXPECT_EQ(graph.AudioDownmixNote(audio, kStereoAtNativeDepth), "downmixed 5.1(side) to stereo");
  // A default request sets no channel limit, so the six channels pass as they are and there is
  // nothing to note.
  EXPECT_EQ(graph.AudioDownmixNote(audio, AudioRequest{}), "");
  EXPECT_EQ(graph.AudioDownmixNote(audio, AudioRequest{44100, 1}), "downmixed 5.1(side) to mono");
}

}  // namespace
}  // namespace quorvane
