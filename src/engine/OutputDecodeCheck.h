#pragma once
#include <optional>
#include <string>

namespace quorvane {

// Why an output of a known format (FormatCode) is not one a player can use to its end: it
// can't be opened as that format (an M4A without its index), a packet fails to decode (a last
// frame cut short, a checksum that does not match), or it holds no sample. None when every
// packet decodes.
std::optional<std::string> WhyOutputDoesNotDecodeWhole(const std::string& path, int outputFormat);

}  // namespace quorvane
