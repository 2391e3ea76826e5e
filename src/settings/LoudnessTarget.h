#pragma once
#include <optional>
#include <string_view>

namespace quorvane {

// The loudness a text names, in LUFS: a decimal number with a point ("-16", "-23.5"), from
// -70 (the gate) to 0. Empty for anything else, a unit or a comma included.
std::optional<double> ParseLoudnessTarget(std::string_view text);

}  // namespace quorvane
