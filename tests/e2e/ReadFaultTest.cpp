#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/BackgroundProcess.h"
#include "support/OutputChecks.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kTimeBound = 60s;
// Past every byte any run reads, so the preloaded library passes every read through.
constexpr std::uintmax_t kNeverFails = std::uintmax_t{1} << 60;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A program built with AddressSanitizer as a shared runtime refuses to start unless that
// runtime is the first library loaded, so in such a build it is preloaded ahead of ours.
std::string PreloadList() {
  std::string list = QUORVANE_READ_FAULT_LIBRARY;
  Dl_info info{};
  const void* sanitizerStart = dlsym(RTLD_DEFAULT, "__asan_init");
  if (sanitizerStart && dladdr(sanitizerStart, &info) && info.dli_fname && Contains(info.dli_fname, "libasan"))
    list = std::string(info.dli_fname) + ":" + list;
  return list;
}

struct ReadFaultCase {
  std::string source;  // a generated fixture of 60 seconds
  std::string format;  // the output format
};

void PrintTo(const ReadFaultCase& c, std::ostream* out) { *out << c.source << " to " << c.format; }

std::string CaseName(const testing::TestParamInfo<ReadFaultCase>& info) {
  return test::TestName(info.param.source + "_to_" + info.param.format);
}

// A source whose reading fails with an input/output error halfway through (a dying disk, a
// pulled network share), made real by a preloaded library that fails the read(2) calls.
class SourceReadFault : public testing::TestWithParam<ReadFaultCase> {
 protected:
  void SetUp() override {
    test::WriteFileBytes(config, {});
    fs::create_directories(sources);
    fs::copy_file(test::MediaPath(GetParam().source), source);
  }

  std::string OutputIn(const std::string& folder) const {
    return (fs::path(folder) / fs::path(source).stem()).string() + "." + GetParam().format;
  }
  std::string Folder(const std::string& name) const {
    fs::create_directories(dir.path() / name);
    return dir.File(name);
  }
  // Converts the source into `folder`; with `failAfter`, the library is preloaded and the
  // source's reads fail once that many of its bytes were read.
  test::ProcessResult Convert(const std::string& folder, std::optional<std::uintmax_t> failAfter) const {
    std::vector<std::string> environment;
    if (failAfter) {
      environment = {"LD_PRELOAD=" + PreloadList(), "QUORVANE_READ_FAULT_PATH=" + fs::canonical(source).string(),
                     "QUORVANE_READ_FAULT_AFTER=" + std::to_string(*failAfter)};
    }
    test::BackgroundProcess process({test::ConvertProgramPath(), "--config", config, "-f", GetParam().format, "-o", folder,
                                     "--on-exists", "overwrite", source},
                                    {}, environment);
    auto result = process.Wait(kTimeBound);
    if (!result) ADD_FAILURE() << "no end within the bound";
    // The loader only warns when it can't preload a library and runs the program without it.
    if (result) {
      EXPECT_FALSE(Contains(result->errors, "LD_PRELOAD")) << result->errors;
    }
    return result.value_or(test::ProcessResult{});
  }
  std::uintmax_t Halfway() const { return fs::file_size(source) / 2; }

  void ExpectReportedFailed(const test::ProcessResult& r) const {
    const std::string what = GetParam().source + " to " + GetParam().format + ": ";
    EXPECT_EQ(r.exitCode, 1) << what << r.output << r.errors;
    EXPECT_TRUE(Contains(r.output, "Converting failed: ")) << what << r.output;
    EXPECT_FALSE(Contains(r.output, "Converting complete!")) << what << r.output;
    EXPECT_TRUE(Contains(r.output, "Completed:0, Failed:1.")) << what << r.output;
    EXPECT_TRUE(Contains(r.output, "Converting failed: reading the source failed: Input/output error"))
        << what << r.errors;
  }

  test::TempDir dir;
  const std::string config = dir.File("Config.ini");
  const std::string sources = dir.File("sources");
  const std::string source = sources + "/" + GetParam().source;
};

TEST_P(SourceReadFault, TheLibraryAloneChangesNothing) {
  const auto plain = Folder("plain");
  const auto preloaded = Folder("preloaded");
  ASSERT_EQ(Convert(plain, std::nullopt).exitCode, 0);
  const auto r = Convert(preloaded, kNeverFails);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(Contains(r.output, "Converting complete!")) << r.output;
  EXPECT_EQ(test::DecodeWithFfmpeg(OutputIn(preloaded)), test::DecodeWithFfmpeg(OutputIn(plain)));
}

// The runner keeps what a failed run wrote to a new name as an honest file, as for a full
// disk; it must hold less than the whole conversion and never be reported complete.
TEST_P(SourceReadFault, FailsTheFileAndNeverPassesAShortOutputOffAsComplete) {
  const auto plain = Folder("plain");
  const auto cut = Folder("cut");
  ASSERT_EQ(Convert(plain, std::nullopt).exitCode, 0);
  ExpectReportedFailed(Convert(cut, Halfway()));
  for (const auto& entry : fs::directory_iterator(cut)) {
    EXPECT_EQ(entry.path().string(), OutputIn(cut)) << "nothing but the output's own name";
    std::string why;
    EXPECT_TRUE(test::OutputIsValid(entry.path().string(), &why)) << why;
    EXPECT_LT(test::DecodeWithFfmpeg(entry.path().string()).size(), test::DecodeWithFfmpeg(OutputIn(plain)).size());
  }
}

TEST_P(SourceReadFault, AnOverwrittenOutputKeepsItsOldContent) {
  const auto out = Folder("out");
  ASSERT_EQ(Convert(out, std::nullopt).exitCode, 0);
  const auto before = test::ReadFileBytes(OutputIn(out));
  ExpectReportedFailed(Convert(out, Halfway()));
  EXPECT_EQ(test::ReadFileBytes(OutputIn(out)), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1) << "a temporary was left";
}

// The source replaced by its own output: the failed run leaves it whole.
class SourceReadFaultOntoItself : public SourceReadFault {};

TEST_P(SourceReadFaultOntoItself, TheSourceStaysWhole) {
  ASSERT_EQ(OutputIn(sources), source);
  const auto before = test::ReadFileBytes(source);
  ExpectReportedFailed(Convert(sources, Halfway()));
  EXPECT_EQ(test::ReadFileBytes(source), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(sources), fs::directory_iterator()), 1) << "a temporary was left";
}

INSTANTIATE_TEST_SUITE_P(FormatPairs, SourceReadFault,
                         testing::Values(ReadFaultCase{"sixty_seconds.wav", "wav"},
                                         ReadFaultCase{"sixty_seconds.wav", "mp3"},
                                         ReadFaultCase{"sixty_seconds.wav", "wma"},
                                         ReadFaultCase{"sixty_seconds.mp3", "wav"},
                                         ReadFaultCase{"sixty_seconds.mp3", "mp3"},
                                         ReadFaultCase{"sixty_seconds.mp3", "wma"},
                                         ReadFaultCase{"sixty_seconds.wma", "wav"},
                                         ReadFaultCase{"sixty_seconds.wma", "mp3"},
                                         ReadFaultCase{"sixty_seconds.wma", "wma"}),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(SameFormat, SourceReadFaultOntoItself,
                         testing::Values(ReadFaultCase{"sixty_seconds.wav", "wav"},
                                         ReadFaultCase{"sixty_seconds.mp3", "mp3"},
                                         ReadFaultCase{"sixty_seconds.wma", "wma"}),
                         CaseName);

}  // namespace
}  // namespace quorvane
