#include "engine/PcmGain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorvane {
namespace {

template <typename Sample>
void ScaleIntegers(const std::uint8_t* from, std::uint8_t* to, std::size_t count, double factor) {
  constexpr double low = std::numeric_limits<Sample>::min();
  constexpr double high = std::numeric_limits<Sample>::max();
  for (std::size_t index = 0; index < count; ++index) {
    Sample sample;
    std::memcpy(&sample, from + index * sizeof(Sample), sizeof(Sample));
    const double scaled = std::clamp(std::round(static_cast<double>(sample) * factor), low, high);
    sample = static_cast<Sample>(scaled);
    std::memcpy(to + index * sizeof(Sample), &sample, sizeof(Sample));
  }
}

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

double DecibelsToFactor(double decibels) { return std::pow(10.0, decibels / 20.0); }

const std::uint8_t* PcmGain::Apply(const std::uint8_t* buffer, long length) {
  const auto bytes = static_cast<std::size_t>(std::max(0L, length));
  scaled_.resize(bytes);
  std::uint8_t* to = scaled_.data();
  switch (av_get_packed_sample_fmt(shape_.sampleFormat)) {
    case AV_SAMPLE_FMT_U8:
      for (std::size_t index = 0; index < bytes; ++index) {
        const double centred = (static_cast<double>(buffer[index]) - 128.0) * factor_;
        to[index] = static_cast<std::uint8_t>(std::clamp(std::round(centred), -128.0, 127.0) + 128.0);
      }
      break;
    case AV_SAMPLE_FMT_S16: ScaleIntegers<std::int16_t>(buffer, to, bytes / 2, factor_); break;
    case AV_SAMPLE_FMT_S32: ScaleIntegers<std::int32_t>(buffer, to, bytes / 4, factor_); break;
    case AV_SAMPLE_FMT_FLT: ScaleFloats<float>(buffer, to, bytes / 4, factor_); break;
    case AV_SAMPLE_FMT_DBL: ScaleFloats<double>(buffer, to, bytes / 8, factor_); break;
    default: std::memcpy(to, buffer, bytes); break;
  }
  return to;
}

}  // namespace quorvane
