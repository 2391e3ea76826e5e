#pragma once
#include <atomic>

#include "cli/CommandLineOptions.h"

namespace quorvane::cli {

// Converts the planned files on as many jobs as asked, each job with its own runner, and
// reports each finished file. A stop request finishes the running files, leaves out the rest
// and says how many were left out.
class BatchConverter {
 public:
  BatchConverter(CommandLineOptions options, const std::atomic<bool>& stopRequested);
  // Returns the number of failed files and folders that could not be read.
  int Run();
  // Whether the batch was stopped, as its output says; a stop asked after the summary is none.
  bool Stopped() const { return stopped_; }

 private:
  CommandLineOptions options_;
  const std::atomic<bool>& stopRequested_;
  bool stopped_ = false;
};

}  // namespace quorvane::cli
