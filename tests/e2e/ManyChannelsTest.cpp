#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CommandLineTest.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

using test::Contains;

constexpr int kSourceRate = 8000;

struct ChannelCase {
  int channels;
  const char* format;
};

void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.channels << " channels to " << c.format; }

// A second of a tone in every channel of a plain PCM WAV, which names no channel (no mask):
// whatever the count, MP3 and WMA get it mixed to stereo, or the file fails with the reason.
class ManyChannels : public test::CommandLineTest, public testing::WithParamInterface<ChannelCase> {
 protected:
  std::string UnnamedChannels(int channels) const {
    const auto path = dir.File(std::to_string(channels) + "ch.wav");
    const auto r = test::RunProcess({"sox", "-V1", "-n", "-r", std::to_string(kSourceRate), "-c",
                                     std::to_string(channels), "-b", "16", path, "synth", "1", "sine", "440"});
    if (r.exitCode != 0) ADD_FAILURE() << r.errors;
    return path;
  }
};

// The root mean square of one channel of 16-bit interleaved PCM.
double Rms(const std::vector<std::uint8_t>& pcm, int channels, int channel) {
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t at = static_cast<std::size_t>(channel) * 2; at + 1 < pcm.size(); at += channels * 2u) {
    const auto sample = static_cast<std::int16_t>(pcm[at] | pcm[at + 1] << 8);
    sum += static_cast<double>(sample) * sample;
    ++count;
  }
  return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

TEST_P(ManyChannels, DownmixToStereoOfTheSourcesLength) {
  const auto& c = GetParam();
  const auto source = UnnamedChannels(c.channels);
  const auto output = dir.File(std::to_string(c.channels) + "ch." + c.format);
  const auto r = Convert({"-f", c.format, "-o", dir.path().string(), source});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  // sox names the channels of the counts that have a usual layout (8 as 7.1).
  EXPECT_TRUE(Contains(r.output, "Converting complete! (downmixed ")) << r.output;
  EXPECT_TRUE(Contains(r.output, " to stereo)\n")) << r.output;

  const auto probed = test::RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                        "stream=channels,sample_rate", "-of", "default=nw=1", output});
  ASSERT_EQ(probed.exitCode, 0) << probed.errors;
  EXPECT_TRUE(Contains(probed.output, "channels=2\n")) << probed.output;
  const int rate = std::stoi(probed.output.substr(probed.output.find("sample_rate=") + 12));
  const auto pcm = test::DecodeWithFfmpeg(output);
  const double seconds = static_cast<double>(pcm.size()) / 4 / rate;
  EXPECT_NEAR(seconds, 1.0, 0.15);
  // A full-scale sine has an RMS of about 23000; the mix keeps it well above silence.
  EXPECT_GT(Rms(pcm, 2, 0), 1000) << "left";
  EXPECT_GT(Rms(pcm, 2, 1), 1000) << "right";
}

std::vector<ChannelCase> Cases() {
  std::vector<ChannelCase> cases;
  for (const int channels : {3, 8, 9, 12, 16, 24, 32, 33, 48, 63, 64}) {
    for (const char* format : {"mp3", "wma"}) cases.push_back({channels, format});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Counts, ManyChannels, testing::ValuesIn(Cases()), [](const auto& p) {
  return std::to_string(p.param.channels) + "ChannelsTo" + p.param.format;
});

}  // namespace
}  // namespace quorvane
