/*
 * Parses a loudness and accepts it only if the whole text is a number within range.
 */
#include "settings/LoudnessTarget.h"

#include <charconv>
#include <cmath>

namespace quorvane {

std::optional<double> ParseLoudnessTarget(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // from_chars also reads "inf" and "nan", and it stops without an error at trailing text such as
  // " LUFS".
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  if (value < -70.0 || value > 0.0) return std::nullopt;
  return value;
}

}  // namespace quorvane
