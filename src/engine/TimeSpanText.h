#pragma once
#include <cstdint>
#include <string>

namespace quorvane {

// A media time (100-ns units) as short text: "%.0f ms." below a second, "00:00:SS",
// "00:MM:SS", "HH:MM:SS" from an hour on, and "N days HH:MM:SS" from a day on.
std::string FormatTimeSpan(std::int64_t time);

}  // namespace quorvane
