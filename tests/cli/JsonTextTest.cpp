#include <gtest/gtest.h>

#include "cli/JsonText.h"

namespace quorvane::cli {
namespace {

TEST(JsonString, EscapesWhatJsonNeedsAndKeepsTheBytesOfOtherEncodings) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"a\nb\x1b\x7f", "\"a\\u000ab\\u001b\\u007f\""},
      {"caf\xc3\xa9 \xf0\x9f\x8e\xb5", "\"caf\xc3\xa9 \xf0\x9f\x8e\xb5\""},  // valid UTF-8 as it is
      {"Latin-1 \xe9t\xe9", "\"Latin-1 \\udce9t\\udce9\""},
      {"cut \xe2\x82", "\"cut \\udce2\\udc82\""},
      {"overlong \xc0\xaf", "\"overlong \\udcc0\\udcaf\""},
      {"surrogate \xed\xa0\x80", "\"surrogate \\udced\\udca0\\udc80\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace quorvane::cli
