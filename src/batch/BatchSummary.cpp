/*
 * Tallies how each file of a batch ended and words the totals for the user. Count files each
 * result under its one outcome; the two line builders only read the counters.
 */
#include "batch/BatchSummary.h"

namespace quorvane {

void BatchSummary::Count(const FileResult& result) {
  switch (result.outcome) {
    case FileOutcome::Completed:
      ++completed;
      break;
    case FileOutcome::Failed:
      ++failed;
      break;
    case FileOutcome::Stopped:
      ++stopped;
      break;
    case FileOutcome::Skipped:
      ++skipped;
      break;
    case FileOutcome::LeftOut:
      ++leftOut;
      break;
  }
  // Counted apart from the outcome, so a completed file with warnings raises two counters.
  if (!result.warnings.empty()) ++withWarnings;
}

std::string BatchSummary::FinishedLine() const {
  return "Conversion finished: Completed:" + std::to_string(completed) + ", Failed:" + std::to_string(failed) + ".";
}

std::string BatchSummary::DetailLine() const {
  // An empty string tells the caller there is nothing to add.
  if (stopped == 0 && skipped == 0 && leftOut == 0 && withWarnings == 0) return {};
  return "Stopped: " + std::to_string(stopped) + ", skipped: " + std::to_string(skipped) +
         ", left out: " + std::to_string(leftOut) + ", with warnings: " + std::to_string(withWarnings) + ".";
}

}  // namespace quorvane
