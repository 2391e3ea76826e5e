/*
 * Converts both ways between hundredths of a decibel and the player's percentage, keeping results
 * between silence and full volume.
 */
#include "ui/dialogs/VolumeScale.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

double MpvVolumeFromHundredthsDb(std::int32_t level) {
  if (level <= kSilentVolume) return 0.0;
  // A level of -6000 gives 10 percent; one above 0 is cut to 0 and gives 100.
  return 100.0 * std::pow(10.0, static_cast<double>(std::min(level, kFullVolume)) / 6000.0);
}

std::int32_t HundredthsDbFromMpvVolume(double percent) {
  // Written as a negation so that NaN also counts as silence.
  if (!(percent > 0.0)) return kSilentVolume;
  const double level = std::round(6000.0 * std::log10(percent / 100.0));
  return static_cast<std::int32_t>(std::clamp(level, static_cast<double>(kSilentVolume), static_cast<double>(kFullVolume)));
}

}  // namespace quorvane
