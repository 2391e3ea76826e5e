// Times as the media list and Edit Time show them, and times as the user types them.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/common/TimeText.h"

namespace quorvane {
namespace {

TEST(TimeText, LengthsMillisecondsAndTenths) {
  // The three forms of one time. Lengths round to whole seconds and tenths to the nearest tenth,
  // so 65.8 s reads 1:06, 1:05.800 and 1:05.8. Hours appear once the rounded time reaches them:
  // 3599.999 s is 1:00:00 as a length but 59:59.999 in milliseconds.
  const struct {
    double seconds;
    const char* length;
    const char* milliseconds;
    const char* tenths;
  } cases[] = {
      {0, "0:00", "0:00.000", "0:00.0"},
      {0.0004, "0:00", "0:00.000", "0:00.0"},
      {12.345, "0:12", "0:12.345", "0:12.3"},
      {59.96, "1:00", "0:59.960", "1:00.0"},  // tenths carry into the minute
      {65.8, "1:06", "1:05.800", "1:05.8"},
      {3599.999, "1:00:00", "59:59.999", "1:00:00.0"},
      {3600 + 62.5, "1:01:03", "1:01:02.500", "1:01:02.5"},
      {36000, "10:00:00", "10:00:00.000", "10:00:00.0"},
  };
  for (const auto& c : cases) {
    // Half a millisecond is added before cutting, so 12.345 s gives 12345 even if the product
    // falls just below it.
    const auto ms = static_cast<std::int64_t>(c.seconds * 1000 + 0.5);
    EXPECT_EQ(LengthText(c.seconds), c.length) << c.seconds;
    EXPECT_EQ(MillisecondText(ms), c.milliseconds) << c.seconds;
    EXPECT_EQ(TenthText(ms), c.tenths) << c.seconds;
  }
  EXPECT_EQ(LengthText(-1), "") << "an unknown length shows nothing";
}

TEST(TimeText, TypedTimes) {
  const struct {
    const char* typed;
    // No value means the text is refused. After a larger unit, minutes and seconds must stay below
    // 60. 1:02:03.004 is 3600 + 120 + 3 s and 4 ms, so 3723004.
    std::optional<std::int64_t> milliseconds;
  } cases[] = {
      {"12", 12000},
      {"12.5", 12500},
      {"12,05", 12050},
      {"0:12.345", 12345},
      {" 1:05.8 ", 65800},
      {"75", 75000},  // seconds alone may pass a minute
      {"1:02:03.004", 3723004},
      {"1:60", std::nullopt},
      {"1:60:00", std::nullopt},
      {"0:12.3456", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"1:2:3:4", std::nullopt},
      {"abc", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseMilliseconds(QString::fromUtf8(c.typed)), c.milliseconds) << c.typed;
}

}  // namespace
}  // namespace quorvane
