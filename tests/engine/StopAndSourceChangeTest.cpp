#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "media/FormatTable.h"
#include "engine/ConversionRunner.h"
#include "support/OutputChecks.h"
#include "support/TestMedia.h"
#include "support/Watchdog.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr auto kTimeBound = std::chrono::seconds(60);

// Acts once, at the first report, which comes as soon as the graph runs; the answer is the
// one a batch window gives when Stop was pressed (false) or not (true).
class ActingReceiver : public ProgressReceiver {
 public:
  explicit ActingReceiver(std::function<bool()> act) : act_(std::move(act)) {}
  void ResetProgress() override {}
  bool ReportProgress(double, const Converter&) override {
    if (!acted_) {
      acted_ = true;
      answer_ = act_();
    }
    return answer_;
  }

 private:
  std::function<bool()> act_;
  bool acted_ = false;
  bool answer_ = true;
};

EncoderSettings WithFormat(int outputFormat) {
  EncoderSettings settings;
  settings.General.OutputFormat = outputFormat;
  return settings;
}

std::string ExtensionOf(int outputFormat) { return "." + std::string(FormatRowOfCode(outputFormat)->name); }

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Stop pressed after a random delay between the start and a little past the end of a whole
// run, a hundred times over sources and formats: every run ends, counts as converted and
// leaves a valid file holding a prefix of the whole output.
TEST(StopAtRandom, EveryStoppedRunEndsWithAValidOutput) {
  struct Combination {
    const char* source;
    int outputFormat;
    double wholeSeconds = 0;
    std::uintmax_t wholeBytes = 0;
  };
  std::vector<Combination> combinations;
  for (const char* source : {"sixty_seconds.wav", "sixty_seconds.mp3", "tone.wma", "clip.wmv", "clip.mov"})
    for (const auto& row : AllFormats()) combinations.push_back({source, row.code});

  test::TempDir dir;
  for (auto& c : combinations) {
    const auto output = dir.File(std::string("whole") + ExtensionOf(c.outputFormat));
    const auto settings = WithFormat(c.outputFormat);
    ConversionRunner runner(settings);
    runner.SetMetadataLog([](const std::string&) {});
    const auto start = Clock::now();
    ASSERT_TRUE(runner.ConvertFile(test::MediaPath(c.source), output, "-1", "-1")) << c.source;
    c.wholeSeconds = SecondsSince(start);
    c.wholeBytes = fs::file_size(output);
    fs::remove(output);
  }

  std::mt19937 random(20240611);
  constexpr int kRuns = 140;
  int shorter = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto& c = combinations[static_cast<std::size_t>(run) % combinations.size()];
    const auto delay = std::chrono::microseconds(random() % static_cast<std::uint32_t>(c.wholeSeconds * 1.2e6 + 1));
    const std::string what = "run " + std::to_string(run) + ": " + c.source + " to " + ExtensionOf(c.outputFormat) +
                             ", stop after " + std::to_string(delay.count()) + " us";
    const auto output = dir.File("stopped" + std::to_string(run) + ExtensionOf(c.outputFormat));
    const auto settings = WithFormat(c.outputFormat);
    ActingReceiver stopper([delay] {
      std::this_thread::sleep_for(delay);
      return false;
    });
    ConversionRunner runner(settings, &stopper);
    runner.SetMetadataLog([](const std::string&) {});
    bool ok = false;
    {
      test::Watchdog watchdog(what, kTimeBound);
      ok = runner.ConvertFile(test::MediaPath(c.source), output, "-1", "-1");
    }
    EXPECT_TRUE(ok) << what << ": a stopped run counts as converted";
    // Stopped before the first sample, an Ogg or M4A output (headers alone can't be read) is
    // not kept.
    const auto task = FormatRowOfCode(c.outputFormat)->task;
    const bool keptOnlyWithAudio = task == FormatTask::OggVorbis || task == FormatTask::Opus || task == FormatTask::M4a;
    if (keptOnlyWithAudio && !fs::exists(output)) continue;
    std::string why;
    EXPECT_TRUE(test::OutputIsValid(output, &why)) << what << ": " << why;
    if (fs::exists(output) && fs::file_size(output) < c.wholeBytes) ++shorter;
    fs::remove(output);
  }
  std::printf("%d stopped runs, %d of them before the end\n", kRuns, shorter);
  EXPECT_GT(shorter, 0) << "the stops never landed inside a run";
}

// The source changes under a running conversion: the run ends, converted or failed, with a
// valid output; a source deleted while open is still read to its end.
TEST(SourceChange, DuringTheConversionEndsWithAValidOutput) {
  struct Case {
    const char* name;
    const char* fixture;
    int outputFormat;
    std::function<void(const std::string&)> change;
    bool convertsWhole;
  };
  const auto truncate = [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 3); };
  const auto remove = [](const std::string& path) { fs::remove(path); };
  const auto overwrite = [](const std::string& path) {
    test::WriteFileBytes(path, std::vector<std::uint8_t>(fs::file_size(path), 0x55));
  };
  const Case cases[] = {
      {"wav truncated", "sixty_seconds.wav", 0, truncate, false},
      {"mp3 truncated", "sixty_seconds.mp3", 2, truncate, false},
      {"wma truncated", "tone.wma", 1, truncate, false},
      {"wav overwritten with noise", "sixty_seconds.wav", 2, overwrite, false},
      {"mp3 overwritten with noise", "sixty_seconds.mp3", 0, overwrite, false},
      {"wav deleted", "sixty_seconds.wav", 0, remove, true},
      {"mp3 deleted", "sixty_seconds.mp3", 2, remove, true},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto source = dir.File(std::string("source") + fs::path(c.fixture).extension().string());
    fs::copy_file(test::MediaPath(c.fixture), source);
    const auto output = dir.File(std::string("output") + ExtensionOf(c.outputFormat));
    const auto settings = WithFormat(c.outputFormat);
    ActingReceiver changer([&] {
      c.change(source);
      return true;
    });
    ConversionRunner runner(settings, &changer);
    runner.SetMetadataLog([](const std::string&) {});
    bool ok = false;
    {
      test::Watchdog watchdog(c.name, kTimeBound);
      ok = runner.ConvertFile(source, output, "-1", "-1");
    }
    if (c.convertsWhole) {
      EXPECT_TRUE(ok) << c.name;
    }
    if (fs::exists(output)) {
      std::string why;
      EXPECT_TRUE(test::OutputIsValid(output, &why)) << c.name << (ok ? ", converted: " : ", failed: ") << why;
    } else {
      EXPECT_FALSE(ok) << c.name << ": converted without an output";
    }
  }
}

}  // namespace
}  // namespace quorvane
