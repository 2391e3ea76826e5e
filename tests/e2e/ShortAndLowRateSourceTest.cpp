#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLineTest.h"

namespace quorvane {
namespace {

using test::Contains;
using test::RunProcess;

const char* const kPython = "/usr/bin/python3";

// Rewrites the encoder delay and padding that an MP3's LAME header states, and the header's
// checksum, which decoders check before they trust the header.
const char* const kSetLameDelay = R"(
import sys
def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc
path, delay, padding = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
b = bytearray(open(path, "rb").read())
info = b.find(b"Info")
frame = info
while not (b[frame] == 0xFF and b[frame + 1] & 0xE0 == 0xE0):
    frame -= 1
lame = info + 120
b[lame + 21:lame + 24] = bytes([delay >> 4, (delay & 15) << 4 | padding >> 8, padding & 255])
crc = crc16(b[frame:lame + 34])
b[lame + 34:lame + 36] = bytes([crc >> 8, crc & 255])
open(path, "wb").write(b)
)";

std::vector<std::int16_t> Samples(const std::vector<std::uint8_t>& pcm) {
  std::vector<std::int16_t> samples(pcm.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8);
  }
  return samples;
}

int Loudest(const std::vector<std::uint8_t>& pcm) {
  int loudest = 0;
  for (const auto sample : Samples(pcm)) loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  return loudest;
}

std::string ProbeEntry(const std::string& path, const std::string& entry) {
  auto text = RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "stream=" + entry, "-of",
                          "csv=p=0", path})
                  .output;
  text.erase(text.find_last_not_of("\n") + 1);
  return text;
}

struct ShortMp3Case {
  const char* name;
  int sourceSamples;  // LAME makes 2 frames of 100 samples, 3 of 1200 and 5 of 3500
  int statedDelay;    // -1 keeps what LAME wrote in its header
  int statedPadding;
};

void PrintTo(const ShortMp3Case& c, std::ostream* os) { *os << c.name; }

class ShortMp3Test : public test::CommandLineTest, public testing::WithParamInterface<ShortMp3Case> {};

// However little of a file is left once its stated start and end are trimmed, every sample the
// decoder gives reaches the WAV and the MP3 carries them audibly; each output is complete.
TEST_P(ShortMp3Test, EverySampleFfmpegDecodesIsConverted) {
  const auto& c = GetParam();
  const auto source = dir.File("short.mp3");
  auto made = RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                          "sine=frequency=440:sample_rate=44100", "-af",
                          "atrim=end_sample=" + std::to_string(c.sourceSamples), "-ac", "2", "-c:a", "libmp3lame",
                          "-b:a", "128k", source});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  if (c.statedDelay >= 0) {
    made = RunProcess({kPython, "-c", kSetLameDelay, source, std::to_string(c.statedDelay),
                       std::to_string(c.statedPadding)});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
  }
  const auto decoded = test::DecodeWithFfmpeg(source);
  ASSERT_FALSE(decoded.empty()) << "ffmpeg decodes something of it";
  const auto out = Folder("out");

  for (const std::string format : {"wav", "mp3", "wma"}) {
    SCOPED_TRACE(format);
    const auto result = Convert({"-f", format, "-o", out, source});
    const auto output = out + "/short." + format;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(Contains(result.output, "Converting complete!")) << result.output;
    if (format == "wav") {
      EXPECT_EQ(test::WavDataBytes(output), decoded);
      continue;
    }
    EXPECT_EQ(ProbeEntry(output, "codec_name"), format == "mp3" ? "mp3" : "wmav2");
    // FFmpeg's WMA encoder and decoder together lose a stream's first 2048 samples, so what a
    // WMA this short sounds like can't be told.
    if (format == "wma") continue;
    const auto converted = test::DecodeWithFfmpeg(output);
    EXPECT_GE(converted.size(), decoded.size()) << "nothing lost at the end";
    EXPECT_GT(Loudest(converted), Loudest(decoded) / 2) << "the tone is there";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ShortMp3Test,
    testing::Values(ShortMp3Case{"TwoFrames", 100, -1, 0}, ShortMp3Case{"TwoFramesPaddedNearlyAway", 100, 1105, 1000},
                    ShortMp3Case{"TwoFramesDelayedNearlyAway", 100, 2000, 1500},
                    ShortMp3Case{"ThreeFrames", 1200, -1, 0},
                    ShortMp3Case{"ThreeFramesPaddedNearlyAway", 1200, 1105, 2000},
                    ShortMp3Case{"FiveFrames", 3500, -1, 0},
                    ShortMp3Case{"FiveFramesPaddedNearlyAway", 3500, 1105, 4000}),
    [](const auto& p) { return std::string(p.param.name); });

struct LowRateCase {
  int rate;
  int channels;
};

void PrintTo(const LowRateCase& c, std::ostream* os) { *os << c.rate << "Hz" << c.channels; }

class LowRateToMp3Test : public test::CommandLineTest, public testing::WithParamInterface<LowRateCase> {};

// LAME raises such rates to its lowest own rate, so each call gives far more MP3 bytes than
// its input would suggest.
TEST_P(LowRateToMp3Test, EncodesAndDecodesBackToItsLength) {
  const auto& c = GetParam();
  const auto source = dir.File("low.wav");
  const auto made = RunProcess({"sox", "-V1", "-n", "-r", std::to_string(c.rate), "-c", std::to_string(c.channels),
                                "-b", "16", "-e", "signed-integer", source, "synth", "1", "sine", "200"});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  const auto out = Folder("out");

  const auto result = Convert({"-f", "mp3", "-o", out, source});

  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(Contains(result.output, "Converting complete!")) << result.output;
  const auto output = out + "/low.mp3";
  const int outputRate = std::stoi(ProbeEntry(output, "sample_rate"));
  EXPECT_EQ(ProbeEntry(output, "channels"), std::to_string(c.channels));
  const auto decoded = test::DecodeWithFfmpeg(output);
  const double seconds = static_cast<double>(decoded.size()) / (2.0 * c.channels * outputRate);
  // One second, and at most the encoder's delay and one frame more.
  EXPECT_GE(seconds, 1.0);
  EXPECT_LE(seconds, 1.0 + (1105.0 + 1152.0) / outputRate);
  EXPECT_GT(Loudest(decoded), 4000);
}

INSTANTIATE_TEST_SUITE_P(Rates, LowRateToMp3Test,
                         testing::Values(LowRateCase{1000, 1}, LowRateCase{1000, 2}, LowRateCase{2000, 1},
                                         LowRateCase{2000, 2}, LowRateCase{3000, 1}, LowRateCase{3000, 2},
                                         LowRateCase{4000, 1}, LowRateCase{4000, 2}, LowRateCase{6000, 1},
                                         LowRateCase{6000, 2}, LowRateCase{8000, 1}, LowRateCase{8000, 2}),
                         [](const auto& p) {
                           return std::to_string(p.param.rate) + "Hz" + (p.param.channels == 1 ? "Mono" : "Stereo");
                         });

}  // namespace
}  // namespace quorvane
