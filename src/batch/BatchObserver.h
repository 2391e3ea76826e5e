#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "batch/BatchEstimate.h"
#include "batch/BatchSummary.h"
#include "batch/FileResult.h"
#include "engine/ProgressReceiver.h"

namespace quorvane {

// What a front end shows of a batch and what it decides, called by the batch runner. With
// several jobs the calls come from every job's thread; `slot` tells the jobs apart (0 with one).
class BatchObserver {
 public:
  virtual ~BatchObserver() = default;
  // Checked before each file and during it: true ends the batch, the running file stopped.
  virtual bool StopRequested() const = 0;
  // A file begins; `outputs` are its settled names in stream order (a stream left out has an
  // empty name).
  virtual void FileStarted(unsigned slot, std::size_t index, const std::vector<std::string>& outputs) = 0;
  // Where the running file's progress goes.
  virtual ProgressReceiver& FileProgress(unsigned slot) = 0;
  virtual void BatchProgressed(const BatchProgress& progress) = 0;
  // A file ended (converted, stopped, failed or skipped). `planned` are its settled names,
  // empty for a skipped file.
  virtual void FileFinished(unsigned slot, std::size_t index, const std::vector<std::string>& planned,
                            const FileResult& result) = 0;
  // The last call; the files left out are counted in the summary.
  virtual void BatchFinished(const BatchSummary& summary) = 0;
};

}  // namespace quorvane
