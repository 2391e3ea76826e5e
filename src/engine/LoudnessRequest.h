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
// How far below the ceiling the measured true peak is kept: meters estimate the peaks between
// samples differently by a tenth of a dB or two, and lossy encoders overshoot by more.
inline constexpr double kLosslessPeakMarginDb = 0.2;
inline constexpr double kLossyPeakMarginDb = 1.0;

}  // namespace quorvane
