/*
 * Converts between clock text and 100-ns units, in both directions. Parsing takes the fraction off
 * first, splits the rest at its colons and folds the fields into seconds, giving up with an empty
 * result at the first malformed part. The two formatters differ in rounding: one goes to the
 * nearest millisecond, the other cuts down to whole tenths. No state is kept between calls.
 */
#include "engine/ClockTime.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace quorvane {
namespace {

constexpr std::int64_t kUnitsPerSecond = 10'000'000;
constexpr std::int64_t kUnitsPerMillisecond = 10'000;
// Enough for any source (more than 30 years in seconds) and far from overflowing 100-ns units.
constexpr std::size_t kMaxLeadingDigits = 9;

// Empty text is refused too, which is what rejects "5.", ":30" and a wholly empty input.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Expects digits only and doesn't check for overflow, so callers test the text and bound its
// length first.
std::int64_t NumberOf(std::string_view digits) {
  std::int64_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::optional<std::int64_t> ParseClockTime(std::string_view text) {
  std::int64_t fraction = 0;
  if (const auto dot = text.find('.'); dot != std::string_view::npos) {
    std::string_view digits = text.substr(dot + 1);
    if (!AllDigits(digits) || digits.size() > 3) return std::nullopt;
    fraction = NumberOf(digits);
    // Scales to milliseconds: ".5" goes 5, 50, 500 and ".25" becomes 250.
    for (std::size_t scale = digits.size(); scale < 3; ++scale) fraction *= 10;
    text = text.substr(0, dot);
  }
  std::vector<std::string_view> fields;
  for (;;) {
    const auto colon = text.find(':');
    fields.push_back(text.substr(0, colon));
    if (colon == std::string_view::npos) break;
    text = text.substr(colon + 1);
  }
  if (fields.size() > 3) return std::nullopt;
  std::int64_t seconds = 0;
  for (std::size_t index = 0; index < fields.size(); ++index) {
    const std::string_view field = fields[index];
    if (!AllDigits(field)) return std::nullopt;
    // Cutting the field to ten digits keeps NumberOf within 64 bits; a first field that long is
    // refused just below by its size.
    const std::int64_t value = NumberOf(field.substr(0, std::min(field.size(), kMaxLeadingDigits + 1)));
    if (index == 0) {
      if (field.size() > kMaxLeadingDigits) return std::nullopt;
    } else if (field.size() != 2 || value >= 60) {
      return std::nullopt;
    }
    // Each further field moves the earlier ones up by sixty: "1:02:03" goes 1, 62, 3723.
    seconds = seconds * 60 + value;
  }
  return seconds * kUnitsPerSecond + fraction * kUnitsPerMillisecond;
}

std::string FormatClockTime(std::int64_t time) {
  // Rounding comes before the split into fields, so a carry reaches the minutes: 599,996,000 units
  // give 60,000 ms and print as "1:00.000", not as 59 seconds with 1000 ms.
  const std::int64_t milliseconds = (time + kUnitsPerMillisecond / 2) / kUnitsPerMillisecond;
  const std::int64_t seconds = milliseconds / 1000;
  char text[48];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02d:%02d.%03d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                  static_cast<int>(milliseconds % 1000));
  } else {
    std::snprintf(text, sizeof text, "%d:%02d.%03d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60),
                  static_cast<int>(milliseconds % 1000));
  }
  return text;
}

std::string FormatPlayTime(std::int64_t time, bool tenths) {
  // A tenth is 1,000,000 units. Dividing cuts off the rest, so 599,999,999 units show as "0:59" or
  // "0:59.9"; negative times count as zero.
  const std::int64_t tenthsOfSecond = std::max<std::int64_t>(time, 0) / (kUnitsPerMillisecond * 100);
  const std::int64_t seconds = tenthsOfSecond / 10;
  char text[48];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
  }
  std::string result = text;
  if (tenths) result += "." + std::to_string(tenthsOfSecond % 10);
  return result;
}

}  // namespace quorvane
