#pragma once
#include <string>

#include "batch/BatchJob.h"
#include "batch/BatchObserver.h"
#include "engine/ProgressReceiver.h"
#include "output/OutputPlan.h"
#include "ui/progress/BatchView.h"

namespace quorvane {

// One batch in the window: the batch runner converts the job's sources one after the other;
// this shows what it reports on the view, in the log's words and the window's language, and
// asks the view about destinations that already exist (each stream's output in turn). Runs on
// its own thread; the view serves its calls.
class ConversionWorker final : public BatchObserver {
 public:
  ConversionWorker(BatchJob job, BatchView& view, ProgressReceiver& receiver);

  void Run();

  bool StopRequested() const override { return view_.StopRequested(); }
  void FileStarted(unsigned slot, std::size_t index, const std::vector<std::string>& outputs) override;
  ProgressReceiver& FileProgress(unsigned) override { return receiver_; }
  void BatchProgressed(const BatchProgress& progress) override;
  void FileFinished(unsigned slot, std::size_t index, const std::vector<std::string>& planned,
                    const FileResult& result) override;
  void BatchFinished(const BatchSummary& summary) override;

 private:
  ExistingChoice Decide(const std::string& destination);

  BatchJob job_;
  BatchView& view_;
  ProgressReceiver& receiver_;
  // The file whose start the log showed last: an album's tracks end only once the album is
  // done, after later files started, and then the log names their source again.
  std::size_t lastStarted_ = 0;
  ExistingChoice remembered_ = ExistingChoice::Rename;
  bool remember_ = false;
};

}  // namespace quorvane
