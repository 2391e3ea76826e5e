#include "cli/BatchConverter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "cli/ProgressView.h"
#include "engine/ConversionRunner.h"

namespace quorvane::cli {
namespace {

// Reports one job's progress to the view and passes the stop request on.
class JobReceiver : public ProgressReceiver {
 public:
  JobReceiver(ProgressView& view, unsigned slot, const std::atomic<bool>& stopRequested)
      : view_(view), slot_(slot), stopRequested_(stopRequested) {}
  void ResetProgress() override { view_.Progress(slot_, 0); }
  bool ReportProgress(double percent, const Converter&) override {
    view_.Progress(slot_, percent);
    return !stopRequested_;
  }

 private:
  ProgressView& view_;
  unsigned slot_;
  const std::atomic<bool>& stopRequested_;
};

std::string DescribeFailure(const CTVException& error) {
  switch (error.kind) {
    case ExceptionKind::NothingToConvert:
      return "it has no audio stream that can be decoded";
    case ExceptionKind::SourceMissing:
    case ExceptionKind::SourceUnusable:
    case ExceptionKind::AudioUnsupported:
    case ExceptionKind::SourceReadFailed:
      return error.message;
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

int BatchConverter::Run() {
  const BatchPlan plan = PlanBatch(options_);
  const unsigned jobs = std::max(1u, std::min<unsigned>(options_.jobs, static_cast<unsigned>(plan.chains.size())));
  ProgressView view(plan.files.size(), jobs, isatty(STDERR_FILENO) == 1);
  std::atomic<int> completed{0};
  std::atomic<int> failed{0};
  for (const auto& file : plan.files) {
    if (file.destination.empty())
      view.Finished(0, file.source + ": skipped, its output exists\n");
  }

  std::mutex nextMutex;
  std::size_t nextChain = 0;
  const auto work = [&](unsigned slot) {
    JobReceiver receiver(view, slot, stopRequested_);
    ConversionRunner runner(options_.settings, &receiver);
    if (!options_.verbose) runner.SetMetadataLog([](const std::string&) {});
    for (;;) {
      std::size_t chain = 0;
      {
        std::lock_guard lock(nextMutex);
        if (nextChain == plan.chains.size() || stopRequested_) return;
        chain = nextChain++;
      }
      for (const std::size_t index : plan.chains[chain]) {
        if (stopRequested_) return;
        const auto& file = plan.files[index];
        view.Started(slot, std::filesystem::path(file.source).filename().string());
        const bool ok = runner.ConvertFile(file.source, file.destination, options_.rangeBegin, options_.rangeEnd);
        (ok ? completed : failed)++;
        if (!ok && runner.LastFailure()) {
          std::fprintf(stderr, "%s: cannot convert: %s\n", file.source.c_str(),
                       DescribeFailure(*runner.LastFailure()).c_str());
        }
        view.Finished(slot, file.source + " -> " + file.destination + ": " +
                                (ok ? "Converting complete!\n" : "Converting failed! (Unknown reason!)\n"));
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned slot = 1; slot < jobs; ++slot) workers.emplace_back(work, slot);
  work(0);
  for (auto& worker : workers) worker.join();

  std::printf("Conversion finished: Completed:%d, Failed:%d.\n", completed.load(), failed.load());
  return failed;
}

}  // namespace quorvane::cli
