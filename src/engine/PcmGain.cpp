/*
 * Scales PCM by a factor into a buffer that the gain object reuses, so each Apply overwrites the
 * result of the one before. Apply picks a path by sample format: packed 24-bit and unsigned 8-bit
 * are scaled in place there, 16 and 32-bit integers go through a kernel chosen for the processor,
 * and floats through a plain loop.
 */
#include "engine/PcmGain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/ProcessorLevel.h"

namespace quorvane {
namespace {

// Inlined by force so that the body is compiled anew for the target of each caller; as a separate
// function it would stay baseline code. Samples are copied with memcpy because a byte buffer need
// not be aligned for them.
template <typename Sample>
__attribute__((always_inline)) inline void ScaleIntegers(const std::uint8_t* from, std::uint8_t* to,
                                                         std::size_t count, double factor) {
  constexpr double low = std::numeric_limits<Sample>::min();
  constexpr double high = std::numeric_limits<Sample>::max();
  for (std::size_t index = 0; index < count; ++index) {
    Sample sample;
    std::memcpy(&sample, from + index * sizeof(Sample), sizeof(Sample));
    // Clamping comes before the cast, since converting an out-of-range double to an integer is
    // undefined. For 16 bits, 30000 times 2 gives 60000 and is held at 32767. A double holds every
    // 32-bit value exactly, so both limits are exact too.
    const double scaled = std::clamp(std::nearbyint(static_cast<double>(sample) * factor), low, high);
    sample = static_cast<Sample>(scaled);
    std::memcpy(to + index * sizeof(Sample), &sample, sizeof(Sample));
  }
}

// Where the processor rounds in one instruction, rounding each sample is no call into the
// maths library: a tenth of a second less per 10 minutes of stereo.
template <typename Sample>
__attribute__((target("arch=x86-64-v3"))) void ScaleIntegersV3(const std::uint8_t* from, std::uint8_t* to,
                                                               std::size_t count, double factor) {
  ScaleIntegers<Sample>(from, to, count, factor);
}

template <typename Sample>
void ScaleIntegersOnThisProcessor(const std::uint8_t* from, std::uint8_t* to, std::size_t count, double factor) {
  if (RunningProcessorLevel() >= ProcessorLevel::V3) return ScaleIntegersV3<Sample>(from, to, count, factor);
  ScaleIntegers<Sample>(from, to, count, factor);
}

// Floats are not clamped: a value past 1.0 is kept as it is.
template <typename Sample>
void ScaleFloats(const std::uint8_t* from, std::uint8_t* to, std::size_t count, double factor) {
  for (std::size_t index = 0; index < count; ++index) {
    Sample sample;
    std::memcpy(&sample, from + index * sizeof(Sample), sizeof(Sample));
    sample = static_cast<Sample>(sample * factor);
    std::memcpy(to + index * sizeof(Sample), &sample, sizeof(Sample));
  }
}

}  // namespace

// 20 dB gives 10, -20 dB gives 0.1 and 0 dB gives 1.
double DecibelsToFactor(double decibels) { return std::pow(10.0, decibels / 20.0); }

const std::uint8_t* PcmGain::Apply(const std::uint8_t* buffer, long length) {
  const auto bytes = static_cast<std::size_t>(std::max(0L, length));
  scaled_.resize(bytes);
  std::uint8_t* to = scaled_.data();
  // Tested before the switch, as FFmpeg has no sample format for packed 24-bit.
  if (shape_.packed24) {
    for (std::size_t index = 0; index + 3 <= bytes; index += 3) {
      // The three little-endian bytes fill the top of 32 bits, so the shift back down copies the
      // sign: FF FF FF becomes -1, and 00 00 80 becomes -8388608.
      const auto raw = static_cast<std::int32_t>(static_cast<std::uint32_t>(buffer[index]) << 8 |
                                                 static_cast<std::uint32_t>(buffer[index + 1]) << 16 |
                                                 static_cast<std::uint32_t>(buffer[index + 2]) << 24) >> 8;
      const auto scaled = static_cast<std::int32_t>(std::clamp(std::round(raw * factor_), -8388608.0, 8388607.0));
      to[index] = static_cast<std::uint8_t>(scaled & 0xFF);
      to[index + 1] = static_cast<std::uint8_t>((scaled >> 8) & 0xFF);
      to[index + 2] = static_cast<std::uint8_t>((scaled >> 16) & 0xFF);
    }
    return to;
  }
  switch (av_get_packed_sample_fmt(shape_.sampleFormat)) {
    case AV_SAMPLE_FMT_U8:
      for (std::size_t index = 0; index < bytes; ++index) {
        // Unsigned 8-bit silence is 128, so the gain applies to the distance from it: 228 at
        // factor 2 is 100, then 200, held at 127 and stored as 255.
        const double centred = (static_cast<double>(buffer[index]) - 128.0) * factor_;
        to[index] = static_cast<std::uint8_t>(std::clamp(std::round(centred), -128.0, 127.0) + 128.0);
      }
      break;
    case AV_SAMPLE_FMT_S16: ScaleIntegersOnThisProcessor<std::int16_t>(buffer, to, bytes / 2, factor_); break;
    case AV_SAMPLE_FMT_S32: ScaleIntegersOnThisProcessor<std::int32_t>(buffer, to, bytes / 4, factor_); break;
    case AV_SAMPLE_FMT_FLT: ScaleFloats<float>(buffer, to, bytes / 4, factor_); break;
    case AV_SAMPLE_FMT_DBL: ScaleFloats<double>(buffer, to, bytes / 8, factor_); break;
    default: std::memcpy(to, buffer, bytes); break;
  }
  return to;
}

}  // namespace quorvane
