#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchJob.h"
#include "engine/CTVException.h"
#include "engine/ProgressReceiver.h"
#include "output/OutputPlan.h"
#include "output/SourceOutputs.h"
#include "writers/MetadataTransfer.h"

namespace quorvane {

// The settled outputs of one source; none when the batch's rule leaves the source out.
struct PlannedSource {
  std::shared_ptr<SourceOutputs> outputs;
  bool Skipped() const { return !outputs; }
  // The settled names, in stream order; a stream left out has an empty name.
  std::vector<std::string> Names() const;
};

struct FileResult {
  enum class Outcome { Completed, Failed, Skipped };
  Outcome outcome = Outcome::Failed;
  std::vector<std::string> written;       // every file written, under the name it took
  std::optional<CTVException> failure;    // why it failed
  std::vector<std::string> notes;         // what was done to the audio ("downmixed 5.1 to stereo")
};

// Runs one batch job for the window and the command line alike. Plan settles every output of
// a source before anything of it is written: the first stream's name and each later stream's
// numbered name go through the batch's existing-file rule, and no two outputs of the batch
// meet. Convert then writes them. Sources may be planned all first (the same files whatever
// the order of conversion) or each just before its conversion; Convert may run on several
// threads at once for different sources.
class BatchRunner {
 public:
  BatchRunner(BatchJob job, ExistingFileRule rule,
              OutputPlan::StaleTemporaries stale = OutputPlan::StaleTemporaries::Remove);

  const BatchJob& Job() const { return job_; }
  // The cores each conversion may use for its encoding; one unless set.
  void SetEncoderInstances(unsigned instances) { encoderInstances_ = instances; }

  // Nothing when the rule cancelled the batch. `outputCount` is CountOutputs of the source
  // when the caller counted it already (counting opens the source, which callers may do for
  // many sources at once, while names are settled one after another).
  std::optional<PlannedSource> Plan(std::size_t index, std::optional<int> outputCount = std::nullopt);
  FileResult Convert(std::size_t index, const PlannedSource& planned, ProgressReceiver* receiver,
                     const MetadataLog& log) const;

 private:
  BatchJob job_;
  std::shared_ptr<OutputPlan> plan_;
  unsigned encoderInstances_ = 1;
};

// How many files converting a source writes: one per decodable audio stream for WAV and MP3
// (at least one, so that a source with none still gets its failing run), one for WMA.
int CountOutputs(const std::string& sourcePath, int outputFormat);

}  // namespace quorvane
