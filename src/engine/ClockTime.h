#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// A time from the start as people write it: "SS", "MM:SS" or "HH:MM:SS", each with an
// optional fraction of one to three digits (".5", ".250"). The first field may exceed its
// usual bound ("90" and "75:00" are taken); the fields after it are two digits below 60.
// In 100-ns units; empty when the text is no such time.
std::optional<std::int64_t> ParseClockTime(std::string_view text);

// A time (100-ns units) as "M:SS.mmm", or "H:MM:SS.mmm" from an hour on, to the nearest
// millisecond.
std::string FormatClockTime(std::int64_t time);

// A length as a listener reads it: "0:51", "10:00", "1:02:03", or with tenths "0:09.0".
// Whole seconds are rounded down, so a part never shows as long as the whole.
std::string FormatPlayTime(std::int64_t time, bool tenths = false);

}  // namespace quorvane
