#pragma once
#include <string>

#include "batch/FileResult.h"

namespace quorvane {

// The counts of a batch's end. A file completed with warnings counts as completed and among
// those with warnings.
struct BatchSummary {
  int completed = 0;
  int failed = 0;
  int stopped = 0;
  int skipped = 0;
  int leftOut = 0;
  int withWarnings = 0;
  bool stopRequested = false;  // Stop or Cancel ended the batch early

  void Count(const FileResult& result);
  // "Conversion finished: Completed:N, Failed:M."
  std::string FinishedLine() const;
  // "Stopped: N, skipped: N, left out: N, with warnings: N." when any of them is non-zero;
  // empty otherwise.
  std::string DetailLine() const;
};

}  // namespace quorvane
