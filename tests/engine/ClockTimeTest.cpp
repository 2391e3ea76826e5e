/*
 * Checks clock times in both directions, from typed text to units of 100 ns and back to text with
 * three decimals.
 */
#include <gtest/gtest.h>

#include "engine/ClockTime.h"

namespace quorvane {
namespace {

constexpr std::int64_t kSecond = 10'000'000;

TEST(ClockTime, ReadsTheFormsPeopleWrite) {
  struct Case {
    const char* text;
    std::int64_t expected;
  } cases[] = {
      {"0", 0},
      {"5", 5 * kSecond},
      {"90", 90 * kSecond},
      {"1:30", 90 * kSecond},
      {"75:00", 75 * 60 * kSecond},
      {"1:02:03", 3723 * kSecond},
      {"2:45.5", 165 * kSecond + kSecond / 2},
      {"0:00.001", 10'000},
      {"0.25", kSecond / 4},
      {"01:00:00.250", 3600 * kSecond + kSecond / 4},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseClockTime(c.text), c.expected) << c.text;
}

TEST(ClockTime, RefusesWhatIsNoTime) {
  // The leading field may exceed 59, but later ones may not and need two digits: 75:00 is read,
  // 1:60 and 1:5 are refused. The ten-digit number is refused although its count of units would
  // fit into 64 bits.
  for (const char* text : {"", ":", "1:", ":30", "1:60", "1:5", "1:2:3:4", "1.", ".5", "1.2345", "-1", "1:30 ",
                           "1e3", "ab", "1:30.5.5", "9999999999"})
    EXPECT_FALSE(ParseClockTime(text)) << text;
}

TEST(ClockTime, FormatsToTheMillisecond) {
  EXPECT_EQ(FormatClockTime(0), "0:00.000");
  EXPECT_EQ(FormatClockTime(165 * kSecond + kSecond / 2), "2:45.500");
  // Half a millisecond is 5'000 units, so 4'999 rounds down and 5'000 rounds up.
  EXPECT_EQ(FormatClockTime(3723 * kSecond + 4'999), "1:02:03.000");
  EXPECT_EQ(FormatClockTime(3723 * kSecond + 5'000), "1:02:03.001");
}

}  // namespace
}  // namespace quorvane
