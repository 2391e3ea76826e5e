#pragma once
#include <optional>

namespace quorvane {

// What a conversion measures of the audio it encodes, and whether it first brings it to a
// loudness. Normalising measures the range in a decode-only pass before encoding.
struct LoudnessRequest {
  bool measure = false;
  bool truePeak = false;               // true peak instead of sample peak
  std::optional<double> targetLufs;    // normalise to this integrated loudness
  bool Any() const { return measure || targetLufs.has_value(); }
};

// The highest true peak a normalised output may reach, dBTP.
inline constexpr double kNormalisedPeakCeilingDb = -1.0;

}  // namespace quorvane
