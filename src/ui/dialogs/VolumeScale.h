#pragma once
#include <cstdint>

namespace quorvane {

// Volumes in hundredths of a decibel: 0 is full volume, -10000 silence.
inline constexpr std::int32_t kFullVolume = 0;
inline constexpr std::int32_t kSilentVolume = -10000;

// libmpv's volume is a percentage on a cubic curve (gain = (percent / 100)^3), so a level of
// L hundredths of a dB is 100 * 10^(L / 6000) percent; silence is 0 percent.
double MpvVolumeFromHundredthsDb(std::int32_t level);
std::int32_t HundredthsDbFromMpvVolume(double percent);

}  // namespace quorvane
