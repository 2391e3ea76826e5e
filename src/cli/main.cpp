#include <atomic>
#include <csignal>
#include <utility>

#include "cli/ArgumentParser.h"
#include "cli/BatchConverter.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};

void RequestStop(int signal) {
  stopSignal = signal;
  stopRequested = true;
}

// A stopped batch ends as a shell reports a program ended by the signal: 128 + its number
// (130 for Ctrl+C, 143 for SIGTERM), so scripts can tell it from a finished one.
constexpr int kSignalExitBase = 128;

}  // namespace

int main(int argc, char** argv) {
  // A write past the file size limit then fails as a full disk does ("File too large"):
  // that file fails with its reason and the batch goes on, instead of the signal ending it.
  std::signal(SIGXFSZ, SIG_IGN);
  auto parsed = quorvane::cli::ParseArguments(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  av_log_set_level(parsed.options->verbose ? AV_LOG_INFO : AV_LOG_QUIET);
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  quorvane::cli::BatchConverter batch(std::move(*parsed.options), stopRequested);
  const int failed = batch.Run();
  if (batch.Stopped()) return kSignalExitBase + stopSignal;
  return failed == 0 ? 0 : 1;
}
