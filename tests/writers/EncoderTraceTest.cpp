#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnvironment.h"
#include "support/TestMedia.h"
#include "writers/EncoderTrace.h"

namespace quorvane {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(EncoderTracePath, FollowsTheStateHomeOrFallsBackToHome) {
  const test::ScopedEnvironment home("HOME", std::string("/home/someone"));
  {
    const test::ScopedEnvironment state("XDG_STATE_HOME", std::string("/var/state"));
    EXPECT_EQ(EncoderTracePath(), "/var/state/Tarvelo/Plomex/log.txt");
  }
  {
    const test::ScopedEnvironment state("XDG_STATE_HOME", std::nullopt);
    EXPECT_EQ(EncoderTracePath(), "/home/someone/.local/state/Tarvelo/Plomex/log.txt");
  }
  {
    // A relative value is not a valid state home and is ignored.
    const test::ScopedEnvironment state("XDG_STATE_HOME", std::string("relative/state"));
    EXPECT_EQ(EncoderTracePath(), "/home/someone/.local/state/Tarvelo/Plomex/log.txt");
  }
}

class EncoderTraceTest : public testing::Test {
 protected:
  test::TempDir dir_;
  test::ScopedEnvironment stateHome_{"XDG_STATE_HOME", dir_.File("state")};
};

TEST_F(EncoderTraceTest, FirstLineEmptiesTheFileAndCreatesItsFolders) {
  const auto path = EncoderTracePath();
  std::filesystem::create_directories(path.parent_path());
  test::WriteFileBytes(path.string(), {'o', 'l', 'd', '\n'});
  EncoderTrace("first");
  EncoderTrace("second");
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(26), "first");
  EXPECT_EQ(lines[1].substr(26), "second");
}

TEST_F(EncoderTraceTest, LineCarriesTheLocalTimeSpacePadded) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EncoderTrace("44100, 0");
  const auto lines = Lines(EncoderTracePath());
  ASSERT_EQ(lines.size(), 1u);
  // "%4d-%2d-%2d %2d:%2d:%2d %3d   %s"
  const std::regex format(R"(^(\d{4})-([ \d]\d)-([ \d]\d) ([ \d]\d):([ \d]\d):([ \d]\d) ([ \d]{2}\d)   44100, 0$)");
  std::smatch fields;
  ASSERT_TRUE(std::regex_match(lines[0], fields, format)) << lines[0];
  EXPECT_EQ(std::stoi(fields[1]), local.tm_year + 1900);
  EXPECT_EQ(std::stoi(fields[2]), local.tm_mon + 1);
  EXPECT_EQ(fields[2].str()[0] == ' ', local.tm_mon + 1 < 10) << "padded with a space, not a zero";
}

TEST_F(EncoderTraceTest, WritersOfTwoStreamsMayTraceAtOnce) {
  constexpr int kLinesPerThread = 400;
  const auto trace = [](const std::string& text) {
    for (int i = 0; i < kLinesPerThread; ++i) EncoderTrace(text);
  };
  std::thread first(trace, "**********begin*************************");
  std::thread second(trace, "**********end*********");
  first.join();
  second.join();
  const auto lines = Lines(EncoderTracePath());
  ASSERT_EQ(lines.size(), 2u * kLinesPerThread);
  for (const auto& line : lines) {
    const auto text = line.substr(26);
    EXPECT_TRUE(text == "**********begin*************************" || text == "**********end*********") << line;
  }
}

}  // namespace
}  // namespace quorvane
