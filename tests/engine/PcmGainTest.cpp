// A gain applied in the samples' own format: integers rounded to the nearest value and held at
// full scale, floats scaled as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/PcmGain.h"

namespace quorvane {
namespace {

// With one channel a frame is one sample. Packed 24-bit samples travel under a 32-bit format, so
// their size of 3 has to come from the flag; the format alone would give 4.
PcmShape MonoShape(AVSampleFormat format, bool packed24 = false) {
  PcmShape shape;
  shape.sampleFormat = format;
  shape.packed24 = packed24;
  shape.sampleRate = 44100;
  av_channel_layout_default(&shape.layout, 1);
  shape.bytesPerFrame = packed24 ? 3 : av_get_bytes_per_sample(format);
  return shape;
}

// Copies the samples in the machine's own byte order, which is how the gain receives them.
template <typename Sample>
std::vector<std::uint8_t> BytesOf(const std::vector<Sample>& samples) {
  std::vector<std::uint8_t> bytes(samples.size() * sizeof(Sample));
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

// Apply returns a bare pointer, so the samples are copied out while the gain and its input are
// both still alive. For packed 24-bit data Sample is a single byte, and three elements make one
// sample.
template <typename Sample>
std::vector<Sample> Scaled(const PcmShape& shape, double factor, const std::vector<Sample>& samples) {
  PcmGain gain(shape, factor);
  const std::vector<std::uint8_t> bytes = BytesOf(samples);
  const std::uint8_t* scaled = gain.Apply(bytes.data(), static_cast<long>(bytes.size()));
  std::vector<Sample> result(samples.size());
  std::memcpy(result.data(), scaled, bytes.size());
  return result;
}

TEST(PcmGain, IntegersRoundToTheNearestValueAndSaturate) {
  // Enough samples that the loop runs on vectors as well as one by one; 1.45 keeps every
  // product off a tie (7 → 10.15, -101 → -146.45), and the last four pass full scale.
  const std::int16_t values[] = {0, 1, -1, 100, -101, 3, 7, -7, 20000, -20000, 30000, -30000};
  std::vector<std::int16_t> in16;
  std::vector<std::int16_t> expected;
  // Nine copies of twelve values give 108 samples.
  for (int copy = 0; copy < 9; ++copy) {
    for (const std::int16_t value : values) {
      in16.push_back(value);
      // The expected value is worked out apart from PcmGain: clamp first, then add a half and cut
      // off. 7 gives 10.15, then 10.65 and 10; -101 is rounded by its magnitude, 146.45 to 146.95
      // to 146, and gets its sign back. 30000 gives 43500 and is held at 32767. Casting before the
      // clamp would lose the overflow.
      const double product = value * 1.45;
      expected.push_back(static_cast<std::int16_t>(product >= 32767    ? 32767
                                                   : product <= -32768 ? -32768
                                                   : product >= 0      ? static_cast<int>(product + 0.5)
                                                                       : -static_cast<int>(-product + 0.5)));
    }
  }
  EXPECT_EQ(Scaled(MonoShape(AV_SAMPLE_FMT_S16), 1.45, in16), expected);

  // 123456789 halves to 61728394.5, a tie, which goes to the even 61728394 and not up to 61728395.
  const std::vector<std::int32_t> in32 = {0, 1000, -1000, 2000000000, -2000000000, 123456789};
  const std::vector<std::int32_t> out32 = {0, 500, -500, 1000000000, -1000000000, 61728394};
  EXPECT_EQ(Scaled(MonoShape(AV_SAMPLE_FMT_S32), 0.5, in32), out32) << "halving an odd value rounds to even";
  const std::vector<std::int32_t> loud = {2000000000, -2000000000, 5};
  // Doubling gives 4000000000 either way, beyond 32 bits. The minimum is written as a subtraction
  // because 2147483648 does not fit an int before the minus is applied.
  const std::vector<std::int32_t> held = {2147483647, -2147483647 - 1, 10};
  EXPECT_EQ(Scaled(MonoShape(AV_SAMPLE_FMT_S32), 2.0, loud), held);
}

TEST(PcmGain, OtherFormatsScaleInTheirOwnBytes) {
  // Unsigned 8-bit silence is 128, so the gain acts on the distance from it: 138 is +10 and
  // becomes +20, or 148. 250 would reach 372 and is held at 255; 5 would reach -118 and is held at
  // 0.
  EXPECT_EQ(Scaled(MonoShape(AV_SAMPLE_FMT_U8), 2.0, std::vector<std::uint8_t>{128, 138, 118, 250, 5}),
            (std::vector<std::uint8_t>{128, 148, 108, 255, 0}));
  // These values and products are exact in binary, so plain equality is enough for both float
  // formats.
  EXPECT_EQ(Scaled(MonoShape(AV_SAMPLE_FMT_FLT), 0.5, std::vector<float>{1.0F, -0.5F, 0.25F}),
            (std::vector<float>{0.5F, -0.25F, 0.125F}));
  EXPECT_EQ(Scaled(MonoShape(AV_SAMPLE_FMT_DBL), 3.0, std::vector<double>{0.25, -0.125}),
            (std::vector<double>{0.75, -0.375}));
  // Packed 24-bit: 0x100000 doubled, and 0x700000 doubled held at 0x7FFFFF.
  const std::vector<std::uint8_t> in24 = {0x00, 0x00, 0x10, 0x00, 0x00, 0x70, 0x00, 0x00, 0x90};
  // Bytes run from low to high. The third sample, 0x900000, is negative; doubled it falls below
  // the 24-bit minimum and is held at 0x800000.
  const std::vector<std::uint8_t> out24 = {0x00, 0x00, 0x20, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80};
  EXPECT_EQ(Scaled(MonoShape(AV_SAMPLE_FMT_S32, true), 2.0, in24), out24);
}

}  // namespace
}  // namespace quorvane
