#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace quorvane {

// A playing time as the list shows lengths: "m:ss", "h:mm:ss" from an hour on; empty when
// the length is unknown (negative).
QString LengthText(double seconds);

// A time to the millisecond: "m:ss.mmm", "h:mm:ss.mmm" from an hour on.
QString MillisecondText(std::int64_t milliseconds);

// A time to the tenth of a second: "m:ss.d", "h:mm:ss.d" from an hour on.
QString TenthText(std::int64_t milliseconds);

// Reads a typed time: "s", "s.mmm", "m:ss[.mmm]" or "h:mm:ss[.mmm]", with "." or "," before
// the fraction; minutes and seconds after the first field must be below 60. Nothing when the
// text is no time.
std::optional<std::int64_t> ParseMilliseconds(const QString& text);

}  // namespace quorvane
