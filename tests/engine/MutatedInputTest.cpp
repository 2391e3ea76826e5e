/*
 * Damages small media files in repeatable ways, converts each damaged copy once and checks how the
 * run ended. MutationsOf builds the damaged copies in memory; the test writes one at a time to a
 * fresh folder, runs a ConversionRunner on it and then looks at the time taken, the source and the
 * output folder. Either result of a conversion is accepted. What fails the test is a slow run, a
 * changed source, a success without an output, or a leftover file that doesn't pass OutputIsValid.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/ConversionRunner.h"
#include "support/OutputChecks.h"
#include "support/TestMedia.h"
#include "support/Watchdog.h"

extern "C" {
#include <libavutil/log.h>
}

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Every input format the converters read, and two layouts that stress the graph.
const char* const kSources[] = {"pcm16.wav", "pcm8.wav",  "pcm24.wav", "float32.wav", "six_channels.wav",
                                "tone.mp3",  "tone.wma",  "clip.wmv",  "clip.rm",     "voice.ra",
                                "clip.avi",  "clip.mpg",  "clip.mov",  "two_audio.avi", "unknown_duration.mkv"};
// Names given to unchanged bytes, so that the extension contradicts the content.
const char* const kExtensions[] = {".wav", ".mp3", ".wma", ".rm", ".avi", ".mpg", ".mov"};
// Far above what any of these small files takes, even under the sanitizers; a hang is far above it.
constexpr auto kTimeBound = std::chrono::seconds(30);

// One damaged copy: a name for failure messages, the bytes to write, and the extension the source
// file gets.
struct Mutation {
  std::string name;
  Bytes bytes;
  std::string extension;
};

// Truncations, flipped bytes, zeroed headers and wrong extensions of one file. The random
// choices come from a fixed seed, so every run converts the same files.
std::vector<Mutation> MutationsOf(const std::string& fixture) {
  const Bytes original = test::ReadFileBytes(test::MediaPath(fixture));
  const std::size_t n = original.size();
  const std::string extension = fs::path(fixture).extension().string();
  std::vector<Mutation> mutations;
  // Small fixed cuts end inside or just after a header, and the fractions end inside the data. For
  // a file of 100 bytes the cuts are 0, 1, 4, 11 and 44, then 12, 25, 50, 75 and 99; 128 is
  // skipped because it would not shorten the file.
  for (std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{11}, std::size_t{44},
                           std::size_t{128}, n / 8, n / 4, n / 2, n * 3 / 4, n - 1}) {
    if (keep >= n) continue;
    const auto end = original.begin() + static_cast<std::ptrdiff_t>(keep);
    mutations.push_back({"cut to " + std::to_string(keep), Bytes(original.begin(), end), extension});
  }
  std::uint32_t seed = 2166136261u;  // FNV-1a of the name: the same seed on every machine
  for (const char ch : fixture) seed = (seed ^ static_cast<std::uint8_t>(ch)) * 16777619u;
  // One generator serves the flips and the noise in turn, so adding or moving a call that draws
  // from it changes the bytes of all later random mutations of this file.
  std::mt19937 random(seed);
  // The XOR value lies in 1 to 255, so a single flip can't leave its byte as it was. Positions may
  // repeat, which makes count an upper limit on the bytes that differ.
  const auto flipped = [&](std::size_t count, std::size_t within) {
    Bytes bytes = original;
    for (std::size_t i = 0; i < count; ++i) bytes[random() % within] ^= static_cast<std::uint8_t>(random() % 255 + 1);
    return bytes;
  };
  const std::size_t head = std::min<std::size_t>(n, 4096);
  for (std::size_t count : {1, 16, 256})
    mutations.push_back({std::to_string(count) + " bytes flipped in the head", flipped(count, head), extension});
  for (std::size_t count : {16, 256})
    mutations.push_back({std::to_string(count) + " bytes flipped anywhere", flipped(count, n), extension});
  // The count is held to what is left after from: in a file of 100 bytes, zeroed(0, 1024) clears
  // 100 bytes and zeroed(50, 1024) clears the last 50.
  const auto zeroed = [&](std::size_t from, std::size_t count) {
    Bytes bytes = original;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), std::min(count, n - from), 0);
    return bytes;
  };
  for (std::size_t count : {8, 64, 1024})
    mutations.push_back({"first " + std::to_string(count) + " bytes zeroed", zeroed(0, count), extension});
  mutations.push_back({"1024 bytes zeroed in the middle", zeroed(n / 2, 1024), extension});
  Bytes noise(n);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  mutations.push_back({"noise of the same length", noise, extension});
  // The file's own extension is skipped, since that would be the undamaged file. A .wav fixture
  // gets six wrong names, while voice.ra gets all seven because .ra is not in the list.
  for (const char* other : kExtensions) {
    if (other != extension) mutations.push_back({std::string("named ") + other, original, other});
  }
  return mutations;
}

TEST(MutatedInput, EveryMutationEndsConvertedOrFailedInTimeWithHonestOutputs) {
  av_log_set_level(AV_LOG_QUIET);  // thousands of lines about broken input say nothing here
  EncoderSettings wav;
  wav.General.OutputFormat = 0;
  EncoderSettings mp3;
  mp3.General.OutputFormat = 2;
  int converted = 0;
  int failed = 0;
  double slowest = 0;
  std::string slowestCase;
  int index = 0;
  for (const char* fixture : kSources) {
    for (const auto& mutation : MutationsOf(fixture)) {
      // The index runs on across fixtures, so outputs alternate between WAV and MP3 over the whole
      // list and each mutation is converted to one format only. Inserting a mutation swaps the
      // format of those after it.
      const bool toMp3 = index++ % 2 == 1;
      const std::string what = std::string(fixture) + ", " + mutation.name + (toMp3 ? ", to MP3" : ", to WAV");
      test::TempDir dir;
      const std::string source = dir.File("source" + mutation.extension);
      test::WriteFileBytes(source, mutation.bytes);
      // The output has a folder of its own, so the loop over its entries below doesn't meet the
      // deliberately broken source.
      const fs::path outFolder = dir.path() / "out";
      fs::create_directory(outFolder);
      const std::string output = (outFolder / (toMp3 ? "output.mp3" : "output.wav")).string();

      ConversionRunner runner(toMp3 ? mp3 : wav);
      runner.SetMetadataLog([](const std::string&) {});
      const auto start = std::chrono::steady_clock::now();
      bool ok = false;
      {
        // The watchdog covers the conversion alone. Its limit is 60 s, twice the bound, so a run
        // that returns after 40 s is still reported by the time check below with its name.
        test::Watchdog watchdog(what, kTimeBound * 2);
        ok = runner.ConvertFile(source, output, "-1", "-1");
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (seconds > slowest) {
        slowest = seconds;
        slowestCase = what;
      }
      (ok ? converted : failed)++;

      EXPECT_LT(seconds, std::chrono::duration<double>(kTimeBound).count()) << what;
      EXPECT_EQ(test::ReadFileBytes(source), mutation.bytes) << what << ": the source changed";
      if (ok) {
        EXPECT_TRUE(fs::exists(output)) << what << ": converted without an output";
      }
      // A failed run may keep what it wrote before the failure, but only as an honest file.
      for (const auto& entry : fs::directory_iterator(outFolder)) {
        // The folder is listed instead of testing the output path alone, so a file left under
        // another name is checked too. A failed run that left nothing passes.
        std::string why;
        EXPECT_TRUE(test::OutputIsValid(entry.path().string(), &why))
            << what << (ok ? ", converted: " : ", failed: ") << entry.path().filename() << ": " << why;
      }
    }
  }
  std::printf("%d mutations: %d converted, %d failed; slowest %.2f s (%s)\n", converted + failed, converted, failed,
              slowest, slowestCase.c_str());
}

}  // namespace
}  // namespace quorvane
