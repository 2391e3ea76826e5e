#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/AlbumLedger.h"
#include "batch/BatchJob.h"
#include "batch/BatchObserver.h"
#include "batch/FileResult.h"
#include "engine/CTVException.h"
#include "engine/ProgressReceiver.h"
#include "output/OutputPlan.h"
#include "output/SourceOutputs.h"
#include "writers/MetadataTransfer.h"

namespace quorvane {

// The settled outputs of one source; none when the batch's rule leaves the source out.
struct PlannedSource {
  std::shared_ptr<SourceOutputs> outputs;
  std::string existing;  // the file whose existence left the source out
  std::vector<std::string> notes;  // why names differ from those asked for
  bool Skipped() const { return !outputs; }
  // The settled names, in stream order; a stream left out has an empty name.
  std::vector<std::string> Names() const;
};

// What planning needs to know of a source before it is converted; found by opening it once.
struct SourceProbe {
  int outputs = 1;     // the files converting it writes
  double seconds = 0;  // the audio seconds of its range; 0 when unknown
  std::int64_t duration = -1;  // the whole file's, in 100-ns units; -1 when unknown
};

// How many files converting a source writes (one per decodable audio stream for WAV, MP3 and
// the newer formats, at least one, so that a source with none still gets its failing run; one
// for WMA) and the length of its range.
SourceProbe ProbeSource(const BatchSource& source, int outputFormat);

// Runs one batch job for the window and the command line alike. Plan settles every output of
// a source before anything of it is written: the first stream's name and each later stream's
// numbered name go through the batch's existing-file rule, and no two outputs of the batch
// meet. Convert then writes them. Run does both for the whole batch and tells its observer
// each file's start, progress and end, the batch's progress and the summary.
class BatchRunner {
 public:
  BatchRunner(BatchJob job, ExistingFileRule rule,
              OutputPlan::StaleTemporaries stale = OutputPlan::StaleTemporaries::Remove);

  const BatchJob& Job() const { return job_; }
  // The cores each conversion may use for its encoding; one unless set.
  void SetEncoderInstances(unsigned instances) { encoderInstances_ = instances; }
  // Where the tag transfer's diagnostics go; the standard output when never set.
  void SetMetadataLog(MetadataLog log) { metadataLog_ = std::move(log); }
  // The probes of every source, when the caller made them (planning then opens no source).
  void SetProbes(std::vector<SourceProbe> probes) { probes_ = std::move(probes); }

  // Nothing when the rule cancelled the batch.
  std::optional<PlannedSource> Plan(std::size_t index);
  FileResult Convert(std::size_t index, const PlannedSource& planned, ProgressReceiver* receiver) const;

  // Converts the batch on `jobs` threads. Sources given in `planned` (one per source, in order)
  // were planned already; otherwise each is planned just before its conversion, one at a time,
  // so the rule may ask about each file when it comes. Sources without a probe are probed
  // first, on every core. After Stop or Cancel no file is begun; those not begun are left out.
  BatchSummary Run(BatchObserver& observer, unsigned jobs, std::vector<PlannedSource> planned = {});

 private:
  using FinishFile =
      std::function<void(unsigned slot, std::size_t index, const std::vector<std::string>& names, const FileResult&)>;
  void ProbeAll(const BatchObserver& observer);
  // Tags an album's waiting outputs with the album's gain when the whole album was converted
  // (else says why it has none), publishes them and reports each track's end.
  void PublishAlbum(AlbumLedger::Album& album, const FinishFile& finish) const;
  MetadataLog TagLog() const;

  BatchJob job_;
  std::shared_ptr<OutputPlan> plan_;
  std::vector<SourceProbe> probes_;
  MetadataLog metadataLog_;
  unsigned encoderInstances_ = 1;
};

}  // namespace quorvane
