#include "cli/BatchConverter.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/converters/Mp3Converter.h"

namespace quorvane::cli {
namespace fs = std::filesystem;
namespace {

// A converter that shows its progress on a terminal and honours the stop request.
template <typename Base>
class Reporting : public Base {
 public:
  Reporting(const std::atomic<bool>& stopRequested, bool showProgress)
      : stopRequested_(stopRequested), showProgress_(showProgress) {}

  bool OnProgress(std::int64_t position, std::int64_t begin, std::int64_t end) override {
    if (showProgress_) {
      if (end == -1) end = this->Duration();
      if (end > begin && position >= begin) {
        const double percent = static_cast<double>(position - begin) * 100.0 / static_cast<double>(end - begin);
        std::fprintf(stderr, "\r  %3.0f%%", percent);
        std::fflush(stderr);
      }
    }
    return !stopRequested_;
  }

  void OnRunFinished() override {
    if (showProgress_) std::fputs("\r       \r", stderr);
  }

 private:
  const std::atomic<bool>& stopRequested_;
  bool showProgress_;
};

std::string DescribeFailure(const CTVException& error) {
  switch (error.kind) {
    case ExceptionKind::SourceMissing:
      return "the file does not exist";
    case ExceptionKind::NothingToConvert:
      return "it has no audio stream that can be decoded";
    default: {
      char code[16];
      std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(error.code));
      const std::string detail = error.message.empty() ? "" : error.message + ", ";
      return "it cannot be decoded or its output cannot be written (" + detail + code + ")";
    }
  }
}

}  // namespace

BatchConverter::BatchConverter(const CommandLineOptions& options, const std::atomic<bool>& stopRequested)
    : options_(options), stopRequested_(stopRequested) {}

std::string BatchConverter::DestinationFor(const std::string& source) const {
  const fs::path sourcePath(source);
  const fs::path folder = options_.outputFolder.empty() ? sourcePath.parent_path() : fs::path(options_.outputFolder);
  return (folder / sourcePath.stem()).string() + "." + options_.format;
}

bool BatchConverter::ConvertOne(const std::string& source) {
  const std::string destination = DestinationFor(source);
  std::printf("%s -> %s\n", source.c_str(), destination.c_str());
  std::fflush(stdout);
  std::error_code error;
  if (fs::exists(destination, error)) {
    if (fs::equivalent(source, destination, error)) {
      std::fprintf(stderr, "%s: the output would replace the source; choose another folder with -o\n",
                   source.c_str());
      return false;
    }
    if (!options_.overwrite) {
      std::fprintf(stderr, "%s: %s already exists; pass --overwrite to replace it\n", source.c_str(),
                   destination.c_str());
      return false;
    }
  }
  try {
    Reporting<Mp3Converter> converter(stopRequested_, isatty(STDERR_FILENO) == 1);
    converter.SetMp3Output(options_.format == "mp3");
    converter.SetMp3Settings(options_.mp3);
    converter.RenderSource(source);
    converter.SetOutputPath(destination);
    converter.SetRange(options_.rangeBegin, options_.rangeEnd);
    converter.DisableClock();
    converter.Run();
    return true;
  } catch (const CTVException& failure) {
    std::fprintf(stderr, "%s: cannot convert: %s\n", source.c_str(), DescribeFailure(failure).c_str());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: cannot convert: %s\n", source.c_str(), failure.what());
  }
  return false;
}

int BatchConverter::Run() {
  int completed = 0;
  int failed = 0;
  for (const auto& file : options_.files) {
    if (stopRequested_) break;
    if (ConvertOne(file)) {
      ++completed;
      std::puts("Converting complete!");
    } else {
      ++failed;
      std::puts("Converting failed! (Unknown reason!)");
    }
  }
  std::printf("Conversion finished: Completed:%d, Failed:%d.\n", completed, failed);
  return failed;
}

}  // namespace quorvane::cli
