#pragma once
#include <cstdint>
#include <vector>

#include "media/PcmShape.h"

namespace quorvane {

// Scales interleaved PCM by a fixed linear factor in its own sample format. Integer samples are
// rounded and held within their range, so a gain that would pass full scale saturates rather
// than wraps; normalisation picks a gain that never gets there.
class PcmGain {
 public:
  PcmGain(const PcmShape& shape, double factor) : shape_(shape), factor_(factor) {}

  // The scaled copy of `length` bytes; valid until the next call.
  const std::uint8_t* Apply(const std::uint8_t* buffer, long length);

 private:
  PcmShape shape_;
  double factor_;
  std::vector<std::uint8_t> scaled_;
};

// The linear factor of a gain in dB.
double DecibelsToFactor(double decibels);

}  // namespace quorvane
