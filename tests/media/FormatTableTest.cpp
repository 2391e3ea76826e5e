#include <gtest/gtest.h>

#include <string>

#include "media/FormatTable.h"

namespace quorvane {
namespace {

// The window's format list and Config.ini store a format by its position, so a row's code
// must be its position, and every name must lead back to the same row.
TEST(FormatTable, RowsRoundTripByCodeAndNames) {
  const auto& rows = AllFormats();
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const FormatRow& row = rows[index];
    const std::string name(row.name);
    EXPECT_EQ(row.code, static_cast<int>(index)) << name;
    EXPECT_EQ(FormatRowOfCode(row.code), &row) << name;
    EXPECT_EQ(FormatRowOfName(row.name), &row) << name;
    if (!row.commandLineName.empty()) {
      EXPECT_EQ(FormatRowOfCommandLineName(row.commandLineName), &row) << name;
      EXPECT_NE(row.task, FormatTask::None) << name << ": the command line takes a format nothing writes";
    }
  }
}

TEST(FormatTable, UnknownCodesAndNamesAreRefused) {
  for (const int code : {-1, 7, 99}) EXPECT_EQ(FormatRowOfCode(code), nullptr) << code;
  for (const char* name : {"", "fla", "wa", "wavs", "WAV"}) {
    EXPECT_EQ(FormatRowOfName(name), nullptr) << name;
    EXPECT_EQ(FormatRowOfCommandLineName(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace quorvane
