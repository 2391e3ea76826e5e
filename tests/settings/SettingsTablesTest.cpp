/*
 * Pins two index lookups and a text-to-integer reader with rows of input and expected result; the
 * loops put the input into the failure message, so a broken row can be told from its neighbours.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "settings/DecimalText.h"
#include "settings/EncoderSettings.h"

namespace quorvane {
namespace {

TEST(KbpsFromIndex, TableAndAnyOtherIndexGives128) {
  // Index 14 lies just past the 320 of index 13 and gives 128, the value that index 8 has in its
  // own right.
  const std::vector<std::pair<int, int>> cases = {{0, 32},  {1, 40},   {7, 112},  {8, 128},   {9, 160},
                                                  {12, 256}, {13, 320}, {14, 128}, {-1, 128}, {255, 128}};
  for (const auto& [index, kbps] : cases) EXPECT_EQ(KbpsFromIndex(index), kbps) << "index " << index;
}

TEST(SampleRateFromIndex, ZeroIsNoResampleAndSoIsAnyOtherIndex) {
  const std::vector<std::pair<int, int>> cases = {{0, 0},     {1, 8000}, {2, 11025}, {5, 22050},
                                                  {8, 44100}, {9, 48000}, {10, 0},   {-1, 0}};
  for (const auto& [index, rate] : cases) EXPECT_EQ(SampleRateFromIndex(index), rate) << "index " << index;
}

TEST(ParseInt64, ReadsLikeAtoi64) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  // Out-of-range text stops at the nearest limit: 9223372036854775808 is max plus one and reads as
  // max. Leading zeros must not count towards overflow: the last row has more digits than max and
  // is still 42.
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"-1", -1},
      {"2500", 2500},
      {" \t\n7500", 7500},
      {"+42", 42},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"3.9", 3},
      {"9223372036854775807", max},
      {"-9223372036854775808", min},
      {"9223372036854775808", max},
      {"-99999999999999999999", min},
      {"00000000000000000000042", 42},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseInt64(text), value) << '"' << text << '"';
}

}  // namespace
}  // namespace quorvane
