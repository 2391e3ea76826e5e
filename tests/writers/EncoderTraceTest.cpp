#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

namespace fs = std::filesystem;
constexpr std::uintmax_t kSizeLimit = 8 * 1024 * 1024;
constexpr std::size_t kStampLength = 26;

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

TEST_F(EncoderTraceTest, AppendsAfterEarlierContentAndCreatesItsFolders) {
  const auto path = EncoderTracePath();
  EncoderTrace("first");
  EncoderTrace("second");
  auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(26), "first");
  EXPECT_EQ(lines[1].substr(26), "second");

  // Lines written by another process (an earlier run) stay: the trace is never emptied.
  const fs::path other = dir_.File("other-state");
  const test::ScopedEnvironment otherState("XDG_STATE_HOME", other.string());
  fs::create_directories(EncoderTracePath().parent_path());
  test::WriteFileBytes(EncoderTracePath().string(), {'o', 'l', 'd', '\n'});
  EncoderTrace("third");
  lines = Lines(EncoderTracePath());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "old");
  EXPECT_EQ(lines[1].substr(26), "third");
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

// Lines of a mebibyte each: eight of them fill the trace to its limit.
std::string MebibyteOf(char c) { return std::string(1024 * 1024, c); }

std::vector<std::string> Texts(const fs::path& path) {
  std::vector<std::string> texts;
  for (const auto& line : Lines(path)) texts.push_back(line.substr(kStampLength));
  return texts;
}

std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Past the limit the trace moves to log.txt.1, replacing the older generation, and begins
// anew: at most two generations of about 8 MiB each are ever kept.
TEST_F(EncoderTraceTest, AFullTraceBecomesTheOlderGenerationAndANewOneBegins) {
  const auto path = EncoderTracePath();
  const fs::path older = path.string() + ".1";
  for (int i = 0; i < 8; ++i) EncoderTrace(MebibyteOf('a'));
  EXPECT_FALSE(fs::exists(older)) << "nothing moves before the limit is reached";
  EncoderTrace(MebibyteOf('b'));
  EXPECT_EQ(Texts(older), std::vector<std::string>(8, MebibyteOf('a')));
  EXPECT_EQ(Texts(path), std::vector<std::string>{MebibyteOf('b')});

  for (int i = 0; i < 7; ++i) EncoderTrace(MebibyteOf('c'));
  EncoderTrace("after the second rotation");
  std::vector<std::string> secondGeneration{MebibyteOf('b')};
  secondGeneration.insert(secondGeneration.end(), 7, MebibyteOf('c'));
  EXPECT_EQ(Texts(older), secondGeneration);
  EXPECT_EQ(Texts(path), std::vector<std::string>{"after the second rotation"});
  EXPECT_EQ(FolderNames(path.parent_path()), (std::vector<std::string>{"log.txt", "log.txt.1"}));
}

// Two encoders in two processes trace past the limit several times over: both generations
// stay near the limit, every line is whole, nothing but the two generations is left, and
// the last lines both wrote after the rotations are in a file, not lost in a removed one.
TEST_F(EncoderTraceTest, TwoProcessesTracingAtOnceRotateTogether) {
  constexpr int kLinesPerProcess = 3 * 128;  // 64 KiB lines: three times the limit each
  const std::string texts[] = {std::string(64 * 1024, 'x'), std::string(64 * 1024 - 1, 'y')};
  int ready[2];
  int go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (const auto& text : texts) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < kLinesPerProcess; ++i) EncoderTrace(text);
      // Both write their last line only once both are done, so neither can be rotated away.
      char byte = 0;
      const bool synced = write(ready[1], &byte, 1) == 1 && read(go[0], &byte, 1) == 1;
      EncoderTrace("last of " + text.substr(0, 1));
      _exit(synced ? 0 : 1);
    }
    children.push_back(child);
  }
  // The children hold the other ends: a child that dies early ends the wait below.
  close(ready[1]);
  close(go[0]);
  char bytes[2] = {};
  for (int received = 0; received < 2;) {
    const auto got = read(ready[0], bytes + received, static_cast<std::size_t>(2 - received));
    ASSERT_GT(got, 0) << "a tracing process ended before its last line";
    received += static_cast<int>(got);
  }
  ASSERT_EQ(write(go[1], bytes, 2), 2);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  close(ready[0]);
  close(go[1]);

  const auto path = EncoderTracePath();
  const fs::path older = path.string() + ".1";
  EXPECT_EQ(FolderNames(path.parent_path()), (std::vector<std::string>{"log.txt", "log.txt.1"}));
  const std::uintmax_t longestLine = kStampLength + texts[0].size() + 1;
  std::vector<std::string> lastLines;
  for (const auto& file : {older, path}) {
    EXPECT_LE(fs::file_size(file), kSizeLimit + 2 * longestLine) << file;
    for (const auto& text : Texts(file)) {
      if (text.rfind("last of ", 0) == 0) {
        lastLines.push_back(text);
      } else {
        EXPECT_TRUE(text == texts[0] || text == texts[1]) << file << ": a line of " << text.size() << " bytes";
      }
    }
  }
  std::sort(lastLines.begin(), lastLines.end());
  EXPECT_EQ(lastLines, (std::vector<std::string>{"last of x", "last of y"}));
}

}  // namespace
}  // namespace quorvane
