#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>

#include "cli/BatchConverter.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) { stopRequested = true; }

// "BEGIN:END" in ten-thousandths of the duration, -1 for an open end.
std::string ParseRange(const std::string& text, quorvane::cli::CommandLineOptions& options) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return "expected BEGIN:END";
  try {
    std::size_t used = 0;
    const std::string begin = text.substr(0, colon);
    const std::string end = text.substr(colon + 1);
    options.rangeBegin = std::stoll(begin, &used);
    if (used != begin.size()) return "BEGIN is not a number";
    options.rangeEnd = std::stoll(end, &used);
    if (used != end.size()) return "END is not a number";
  } catch (const std::exception&) {
    return "BEGIN and END must be numbers";
  }
  const auto valid = [](std::int64_t v) { return v == -1 || (v >= 0 && v <= 10000); };
  if (!valid(options.rangeBegin) || !valid(options.rangeEnd)) return "BEGIN and END must be -1 or 0..10000";
  if (options.rangeBegin != -1 && options.rangeEnd != -1 && options.rangeBegin > options.rangeEnd)
    return "BEGIN must not lie after END";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  quorvane::cli::CommandLineOptions options;
  CLI::App app{"Converts media files to audio files."};
  app.add_option("-f,--format", options.format, "Output format")->check(CLI::IsMember({"wav"}));
  app.add_option("-o,--output", options.outputFolder, "Folder for the outputs (default: beside each source)")
      ->check(CLI::ExistingDirectory);
  std::string range;
  app.add_option("--range", range,
                 "Part to convert, BEGIN:END in ten-thousandths of the duration (0..10000, -1 for an open end)");
  app.add_flag("--overwrite", options.overwrite, "Replace outputs that already exist");
  app.add_flag("-v,--verbose", options.verbose, "Show the decoders' messages");
  app.add_option("files", options.files, "Media files to convert")->required();
  CLI11_PARSE(app, argc, argv);
  if (!range.empty()) {
    if (const auto problem = ParseRange(range, options); !problem.empty()) {
      std::fprintf(stderr, "--range %s: %s\n", range.c_str(), problem.c_str());
      return 2;
    }
  }

  av_log_set_level(options.verbose ? AV_LOG_INFO : AV_LOG_QUIET);
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  const int failed = quorvane::cli::BatchConverter(options, stopRequested).Run();
  return failed == 0 ? 0 : 1;
}
