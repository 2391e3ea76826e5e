#pragma once
#include <string>

#include "batch/BatchJob.h"
#include "engine/ProgressReceiver.h"
#include "output/OutputPlan.h"
#include "ui/progress/BatchView.h"

namespace quorvane {

// One batch in the window: converts the job's sources one after the other through the batch
// runner, asks the view about destinations that already exist (each stream's output in turn),
// and reports every step, the summary and the end to its view. Runs on its own thread; the
// view serves its calls.
class ConversionWorker {
 public:
  ConversionWorker(BatchJob job, BatchView& view, ProgressReceiver& receiver);

  void Run();

 private:
  ExistingChoice Decide(const std::string& destination);

  BatchJob job_;
  BatchView& view_;
  ProgressReceiver& receiver_;
  ExistingChoice remembered_ = ExistingChoice::Rename;
  bool remember_ = false;
};

}  // namespace quorvane
