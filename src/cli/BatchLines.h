#pragma once
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "batch/BatchJob.h"
#include "batch/BatchObserver.h"
#include "cli/ProgressView.h"

namespace quorvane::cli {

// The command line's view of a batch: a line per finished file (and a JSON record for scripts
// when asked), the progress on the terminal, the summary at the end.
class BatchLines final : public BatchObserver {
 public:
  struct Options {
    std::FILE* lines = stdout;  // where the human-readable lines go
    bool json = false;          // records on standard output
    bool terminal = false;      // progress redrawn on the standard error
    int priorFailures = 0;      // failures found before the batch ran (refused folders)
  };
  BatchLines(const BatchJob& job, unsigned jobs, const std::atomic<bool>& stopRequested, Options options);
  ~BatchLines() override;

  bool StopRequested() const override { return stopRequested_; }
  void FileStarted(unsigned slot, std::size_t index, const std::vector<std::string>& outputs) override;
  ProgressReceiver& FileProgress(unsigned slot) override;
  void BatchProgressed(const BatchProgress& progress) override;
  void FileFinished(unsigned slot, std::size_t index, const std::vector<std::string>& planned,
                    const FileResult& result) override;
  void BatchFinished(const BatchSummary& summary) override;

  // The summary as printed, the prior failures counted in.
  const BatchSummary& Summary() const { return summary_; }

 private:
  class SlotReceiver;

  const BatchJob& job_;
  const std::atomic<bool>& stopRequested_;
  Options options_;
  ProgressView view_;
  std::vector<std::unique_ptr<SlotReceiver>> receivers_;
  std::vector<std::chrono::steady_clock::time_point> started_;
  BatchSummary summary_;
};

}  // namespace quorvane::cli
