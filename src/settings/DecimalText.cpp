/*
 * Parses decimal text into a 64-bit integer that stops at the range limits instead of overflowing.
 */
#include "settings/DecimalText.h"

#include <limits>

namespace quorvane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int64_t ParseInt64(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // Accumulated as a negative number: its range holds the most negative value too.
  constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  std::int64_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    const int digit = text[at] - '0';
    // Tests before multiplying, as signed overflow is undefined. The division rounds toward zero:
    // after 922337203685477580 a digit 8 still fits, a 9 gives the limit.
    if (value < (lowest + digit) / 10) return negative ? lowest : std::numeric_limits<std::int64_t>::max();
    value = value * 10 - digit;
  }
  if (negative) return value;
  // The lowest value has no positive counterpart, so negating it would overflow.
  return value == lowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

}  // namespace quorvane
