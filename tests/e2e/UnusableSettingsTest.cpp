#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "support/BackgroundProcess.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::MediaPath;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A settings file that can't be a settings file is passed over with a word on standard error,
// and the conversion goes on with the defaults (MP3) instead of hanging or aborting.
TEST(UnusableSettings, TheCommandLineWarnsAndConvertsWithTheDefaults) {
  struct Case {
    const char* name;
    std::function<std::string(const test::TempDir&)> make;
    const char* problem;
  } cases[] = {
      {"/dev/zero", [](const test::TempDir&) { return std::string("/dev/zero"); },
       "it is not a regular file (a character device)"},
      {"a FIFO",
       [](const test::TempDir& dir) {
         const auto path = dir.File("Config.ini");
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
       },
       "it is not a regular file (a FIFO)"},
      {"2 MiB",
       [](const test::TempDir& dir) {
         const auto path = dir.File("Config.ini");
         const std::string text = "[General]\nOutputFormat=0\n" + std::string(2 << 20, '#');
         test::WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
         return path;
       },
       "it is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string config = c.make(dir);
    test::BackgroundProcess process(
        {test::ConvertProgramPath(), "--config", config, "-o", dir.path().string(), MediaPath("pcm16.wav")});
    const auto r = process.Wait(30s);
    ASSERT_TRUE(r) << c.name << ": no end within the bound";
    EXPECT_EQ(r->exitCode, 0) << c.name << ": " << r->errors;
    EXPECT_TRUE(Contains(r->errors, config + ": not read, the default settings are used: " + c.problem))
        << c.name << ": " << r->errors;
    EXPECT_TRUE(fs::exists(dir.File("pcm16.mp3"))) << c.name;
    EXPECT_FALSE(fs::exists(dir.File("pcm16.wav"))) << c.name;
  }
}

}  // namespace
}  // namespace quorvane
