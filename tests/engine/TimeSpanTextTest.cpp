// The time texts of the progress lines.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/TimeSpanText.h"

namespace quorvane {
namespace {

TEST(FormatTimeSpan, PicksTheShortestFittingForm) {
  // Times count units of 100 ns, so 10,000 of them make a millisecond.
  constexpr std::int64_t ms = 10'000;
  constexpr std::int64_t s = 1000 * ms;
  // Below 500 ms the text gives milliseconds; from there the time is rounded to whole seconds
  // before it is split, so 59.5 s carries into 00:01:00. Days appear from 86400 s on.
  struct Case {
    std::int64_t time;
    const char* expected;
  } cases[] = {{0, "0 ms."},
               {499 * ms, "499 ms."},
               {500 * ms, "00:00:01"},
               {59 * s + 499 * ms, "00:00:59"},
               {59 * s + 500 * ms, "00:01:00"},
               {61 * s, "00:01:01"},
               {3599 * s, "00:59:59"},
               {3600 * s, "01:00:00"},
               {(23 * 3600 + 59 * 60 + 59) * s, "23:59:59"},
               {86400 * s, "1 day 00:00:00"},
               {(2 * 86400 + 3723) * s, "2 days 01:02:03"}};
  for (const auto& c : cases) EXPECT_EQ(FormatTimeSpan(c.time), c.expected) << c.time;
}

}  // namespace
}  // namespace quorvane
