#pragma once
#include <cstdint>
#include <string_view>

namespace quorvane {

// Reads a signed decimal integer the way the C runtime's _atoi64 does: leading white space is
// skipped, an optional sign is read, then digits up to the first non-digit. A text without
// digits gives 0. A number past the 64-bit range gives the nearest limit.
std::int64_t ParseInt64(std::string_view text);

}  // namespace quorvane
