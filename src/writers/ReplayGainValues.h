#pragma once
#include <algorithm>
#include <cmath>

namespace quorvane {

// The loudness a ReplayGain 2.0 gain brings audio to, LUFS.
inline constexpr double kReplayGainReferenceLufs = -18.0;
// The loudness Opus's R128 gains refer to, LUFS.
inline constexpr double kOpusReferenceLufs = -23.0;

// The ReplayGain gain of audio of this loudness, dB.
inline double ReplayGainDb(double loudnessLufs) { return kReplayGainReferenceLufs - loudnessLufs; }

// The R128 gain of audio of this loudness: dB against -23 LUFS in Q7.8 fixed point.
inline int OpusR128Gain(double loudnessLufs) {
  const long steps = std::lround((kOpusReferenceLufs - loudnessLufs) * 256.0);
  return static_cast<int>(std::clamp(steps, -32768L, 32767L));
}

}  // namespace quorvane
