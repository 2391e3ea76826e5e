#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/LoudnessTarget.h"

namespace quorvane {
namespace {

struct TargetCase {
  const char* text;
  std::optional<double> lufs;
};

TEST(LoudnessTargetTest, ReadsDecimalLoudnessFromTheGateToFullScale) {
  const TargetCase cases[] = {
      {"-23", -23.0}, {"-16", -16.0}, {"-18.5", -18.5}, {"0", 0.0}, {"-70", -70.0},
      // A comma, a unit, a sign alone, space or a number outside the range is no target.
      {"-16,5", std::nullopt}, {"-16 LUFS", std::nullopt}, {"-", std::nullopt}, {"", std::nullopt},
      {" -16", std::nullopt}, {"-70.1", std::nullopt}, {"3", std::nullopt}, {"nan", std::nullopt},
      {"-1e1", std::nullopt},
  };
  for (const auto& each : cases) EXPECT_EQ(ParseLoudnessTarget(each.text), each.lufs) << '"' << each.text << '"';
}

}  // namespace
}  // namespace quorvane
