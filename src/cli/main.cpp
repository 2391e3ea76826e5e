#include <atomic>
#include <csignal>

#include "cli/ArgumentParser.h"
#include "cli/BatchConverter.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = quorvane::cli::ParseArguments(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  av_log_set_level(parsed.options->verbose ? AV_LOG_INFO : AV_LOG_QUIET);
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  const int failed = quorvane::cli::BatchConverter(*parsed.options, stopRequested).Run();
  return failed == 0 ? 0 : 1;
}
