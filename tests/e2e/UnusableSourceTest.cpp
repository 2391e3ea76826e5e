#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "CommandLineTest.h"
#include "support/BackgroundProcess.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

// The unbounded resampler took gigabytes; the sanitizers' own bookkeeping takes a few hundred
// megabytes more.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryBoundKilobytes = 768 * 1024;
#else
constexpr long kMemoryBoundKilobytes = 256 * 1024;
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::MediaPath;

// Refusals happen before anything is read; a hang shows as the bound running out.
constexpr auto kTimeBound = 30s;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A 16-bit mono WAV that declares the given rate over a few KB of samples.
void WriteWavDeclaring(const std::string& path, std::uint32_t rate) {
  const std::uint32_t dataBytes = 8000;
  std::vector<std::uint8_t> bytes;
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto text = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
  text("RIFF");
  put(36 + dataBytes, 4);
  text("WAVE");
  text("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  text("data");
  put(dataBytes, 4);
  for (std::uint32_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
  test::WriteFileBytes(path, bytes);
}

void WriteText(const std::string& path, const std::string& text) {
  test::WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

class UnusableSource : public testing::Test {
 protected:
  void SetUp() override {
    test::WriteFileBytes(config, {});
    fs::create_directory(out);
  }
  test::ProcessResult Convert(const std::string& format, const std::string& source) const {
    test::BackgroundProcess process({test::ConvertProgramPath(), "--config", config, "-f", format, "-o", out, source});
    auto result = process.Wait(kTimeBound);
    if (!result) ADD_FAILURE() << source << " to " << format << ": no end within the bound";
    return result.value_or(test::ProcessResult{});
  }
  // Each source fails in every format with its reason, and no output (nor a temporary) is left.
  void ExpectRefusedEverywhere(const std::string& source, const std::string& reason) const {
    for (const std::string& format : test::kEveryFormat) {
      const auto r = Convert(format, source);
      EXPECT_EQ(r.exitCode, 1) << source << " to " << format;
      EXPECT_TRUE(Contains(r.output, source + ": Converting failed: " + reason))
          << source << " to " << format << ": " << r.errors;
      EXPECT_TRUE(fs::is_empty(out)) << source << " to " << format << " left an output";
    }
  }

  test::TempDir dir;
  const std::string config = dir.File("Config.ini");
  const std::string out = dir.File("out");
};

TEST_F(UnusableSource, WhatIsNoRegularFileOrCannotBeOpenedFailsWithTheReason) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  } cases[] = {
      {"x.wav", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "it is not a regular file (a FIFO)"},
      {"folder.mp3", [](const std::string& p) { fs::create_directory(p); }, "it is a folder (use -r)"},
      {"zero.wav", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "it is not a regular file (a character device)"},
      {"dangling.wav", [](const std::string& p) { fs::create_symlink("nowhere.wav", p); },
       "it cannot be opened: No such file or directory"},
      {"loop.wav", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
       "it cannot be opened: Too many levels of symbolic links"},
      {"missing.mp3", [](const std::string&) {}, "it cannot be opened: No such file or directory"},
      {"", [](const std::string&) {}, "it cannot be opened: File name too long"},
  };
  for (const auto& c : cases) {
    const std::string name = *c.name ? c.name : std::string(NAME_MAX + 1, 'n') + ".wav";
    const std::string source = dir.File(name);
    c.make(source);
    ExpectRefusedEverywhere(source, c.reason);
  }
}

TEST_F(UnusableSource, AnUnreadableFileSaysPermissionDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
  const std::string source = dir.File("locked.wav");
  fs::copy_file(MediaPath("pcm16.wav"), source);
  fs::permissions(source, fs::perms::none);
  ExpectRefusedEverywhere(source, "it cannot be opened: Permission denied");
}

// Each of these would make the demuxer read a real media file named inside it, so a
// conversion that followed it would leave an output.
TEST_F(UnusableSource, PlaylistsAndStreamDescriptionsAreRefusedWithoutReadingWhatTheyName) {
  const std::string named = dir.File("named.mp3");
  fs::copy_file(MediaPath("tone.mp3"), named);
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"song.avi", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + named + "\n#EXT-X-ENDLIST\n"},
      {"list.wav", "ffconcat version 1.0\nfile '" + named + "'\n"},
      {"stream.mp3",
       "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=x\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\nm=audio 5004 RTP/AVP 0\r\n"},
  };
  for (const auto& c : cases) {
    const std::string source = dir.File(c.name);
    WriteText(source, c.text);
    ExpectRefusedEverywhere(source, "it is a playlist, not a media file");
  }
}

TEST_F(UnusableSource, RealMediaUnderTheRamExtensionStillConverts) {
  const std::string source = dir.File("voice.ram");
  fs::copy_file(MediaPath("voice.ra"), source);
  const auto r = Convert("wav", source);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_GT(test::ReadAudioFacts(dir.File("out/voice.wav")).samples, 0);
}

TEST_F(UnusableSource, SampleRatesOutsideTheRangeFailBeforeAnyOutputInBoundedMemory) {
  struct Case {
    std::uint32_t rate;
    const char* reason;
  } cases[] = {{1, "the audio's sample rate of 1 Hz is outside 1000..768000 Hz"},
               {800000, "the audio's sample rate of 800000 Hz is outside 1000..768000 Hz"}};
  for (const auto& c : cases) {
    const std::string source = dir.File("rate" + std::to_string(c.rate) + ".wav");
    WriteWavDeclaring(source, c.rate);
    for (const std::string& format : test::kEveryFormat) {
      const auto r = Convert(format, source);
      EXPECT_EQ(r.exitCode, 1) << c.rate << " Hz to " << format;
      EXPECT_TRUE(Contains(r.output, source + ": Converting failed: " + c.reason)) << r.errors;
      EXPECT_LT(r.peakKilobytes, kMemoryBoundKilobytes) << c.rate << " Hz to " << format;
      EXPECT_TRUE(fs::is_empty(out)) << c.rate << " Hz to " << format << " left an output";
    }
  }
}

// At the lowest rate each packet of a source holding many samples per packet resamples to more
// than one delivery holds; all of it arrives, and memory stays bounded however long the source.
TEST_F(UnusableSource, TheLowestRateInLargePacketsKeepsItsLengthInBoundedMemory) {
  const std::string source = dir.File("slow.mkv");
  const auto made = test::RunProcess({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                      "sine=f=100:r=1000:samples_per_frame=50000", "-t", "1000", "-c:a",
                                      "pcm_s16le", source});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  for (const std::string& format : test::kEveryFormat) {
    const auto r = Convert(format, source);
    EXPECT_EQ(r.exitCode, 0) << format << ": " << r.errors;
    EXPECT_LT(r.peakKilobytes, kMemoryBoundKilobytes) << format;
    const auto probe = test::RunProcess({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                         "csv=p=0", dir.File(std::string("out/slow.") + format)});
    EXPECT_NEAR(std::stod(probe.output.empty() ? "0" : probe.output), 1000.0, 0.5) << format;
  }
}

}  // namespace
}  // namespace quorvane
