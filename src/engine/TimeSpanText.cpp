/*
 * Writes a span of 100-ns units as days with a clock time, as a clock time alone, or as
 * milliseconds when it rounds to zero seconds.
 */
#include "engine/TimeSpanText.h"

#include <cmath>
#include <cstdio>

namespace quorvane {

std::string FormatTimeSpan(std::int64_t time) {
  char text[64];
  // The factor is one over the 864,000,000,000 units in a day.
  const double days = static_cast<double>(time) * 1.1574074074074074e-12;
  // Whole seconds, halves rounded up.
  const std::int64_t seconds = (time + 5'000'000) / 10'000'000;
  const std::int64_t hours = seconds / 3600;
  const int minutes = static_cast<int>(seconds / 60 % 60);
  const int secs = static_cast<int>(seconds % 60);
  if (std::trunc(days) != 0) {
    // 936,610,000,000 units are 93,661 seconds and read "1 day 02:01:01".
    const std::int64_t wholeDays = hours / 24;
    std::snprintf(text, sizeof text, "%lld %s %02d:%02d:%02d", static_cast<long long>(wholeDays),
                  wholeDays == 1 ? "day" : "days", static_cast<int>(hours % 24), minutes, secs);
  } else if (hours != 0) {
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", static_cast<long long>(hours), minutes, secs);
  } else if (minutes != 0) {
    std::snprintf(text, sizeof text, "00:%02d:%02d", minutes, secs);
  } else if (secs != 0) {
    std::snprintf(text, sizeof text, "00:00:%02d", secs);
  } else {
    // 4,000,000 units read "400 ms.", while 5,000,000 already round up to 00:00:01.
    std::snprintf(text, sizeof text, "%.0f ms.", static_cast<double>(time) * 0.0001);
  }
  return text;
}

}  // namespace quorvane
