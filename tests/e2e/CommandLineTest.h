#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/BackgroundProcess.h"
#include "support/TestMedia.h"

namespace quorvane::test {

// How long one run of the command line may take in these tests.
inline constexpr std::chrono::seconds kTimeBound{60};

// Every -f value, so the tests that hold for all outputs take each one.
inline const std::vector<std::string> kEveryFormat{"wav", "mp3", "wma", "ogg", "flac", "opus", "m4a"};

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The command line with its own, empty settings file, so no Config.ini elsewhere counts, in a
// folder of its own.
class CommandLineTest : public testing::Test {
 protected:
  void SetUp() override { WriteFileBytes(config, {}); }

  std::vector<std::string> Command(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {test::ConvertProgramPath(), "--config", config});
    return arguments;
  }
  // Runs to its end; a run that outlasts the bound fails the test.
  ProcessResult Convert(std::vector<std::string> arguments) const {
    BackgroundProcess process(Command(std::move(arguments)));
    auto result = process.Wait(kTimeBound);
    if (!result) ADD_FAILURE() << "no end within the bound";
    return result.value_or(ProcessResult{});
  }
  // A stereo 16-bit 44.1 kHz WAV of two tones, made at `name` below the test's folder.
  std::string Tone(const std::string& name, int seconds, int frequency = 440) const {
    const auto path = dir.File(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const auto r = RunProcess({"sox", "-V1", "-n", "-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer", path,
                               "synth", std::to_string(seconds), "sine", std::to_string(frequency), "sine",
                               std::to_string(frequency * 3 / 2)});
    if (r.exitCode != 0) ADD_FAILURE() << r.errors;
    return path;
  }
  std::string Folder(const std::string& name) const {
    std::filesystem::create_directories(dir.path() / name);
    return dir.File(name);
  }

  TempDir dir;
  const std::string config = dir.File("Config.ini");
};

}  // namespace quorvane::test
