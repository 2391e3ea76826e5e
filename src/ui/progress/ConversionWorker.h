#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchJob.h"
#include "batch/BatchObserver.h"
#include "engine/ProgressReceiver.h"
#include "output/OutputPlan.h"
#include "ui/progress/BatchView.h"
#include "ui/progress/ListOrderLog.h"

namespace quorvane {

// One batch in the window: the batch runner converts the job's sources, as many side by side
// as there are cores; this shows what it reports on the view, in the log's words and the
// window's language, and asks the view about destinations that already exist (each stream's
// output in turn, file by file in the list's order). What the user sees keeps the list's
// order: the log as if the files ran one after the other, and the labels and the bar follow
// the running file that comes first in the list. Runs on its own thread and those of the
// runner's jobs; the view serves their calls.
class ConversionWorker final : public BatchObserver {
 public:
  ConversionWorker(BatchJob job, BatchView& view, ProgressReceiver& receiver);
  ~ConversionWorker() override;

  void Run();

  bool StopRequested() const override { return view_.StopRequested(); }
  void FileStarted(unsigned slot, std::size_t index, const std::vector<std::string>& outputs) override;
  ProgressReceiver& FileProgress(unsigned slot) override;
  void BatchProgressed(const BatchProgress& progress) override;
  void FileFinished(unsigned slot, std::size_t index, const std::vector<std::string>& planned,
                    const FileResult& result) override;
  void BatchFinished(const BatchSummary& summary) override;

 private:
  class SlotProgress;

  ExistingChoice Decide(const std::string& destination);
  // Shows the running file that comes first in the list on the labels; the caller holds mutex_.
  void ShowFirstRunning();
  void ShowFile(std::size_t index, int percent);
  void AppendToLog(const std::string& text);
  // Whether `slot` runs the file the labels and the bar show.
  bool Shown(unsigned slot);

  BatchJob job_;
  BatchView& view_;
  ProgressReceiver& receiver_;
  std::mutex mutex_;  // serialises the jobs' reports, so the view sees them in one order
  ListOrderLog log_;
  std::vector<std::unique_ptr<SlotProgress>> slots_;
  std::map<std::size_t, unsigned> running_;  // list index to the job's slot
  std::map<std::size_t, std::string> outputs_;  // list index to its first output
  std::optional<std::size_t> shown_;
  std::map<std::size_t, bool> endedUnseen_;  // files that ended while not shown: completed?
  ExistingChoice remembered_ = ExistingChoice::Rename;
  bool remember_ = false;
};

}  // namespace quorvane
