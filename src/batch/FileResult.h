#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CTVException.h"
#include "engine/LoudnessMeter.h"

namespace quorvane {

// How one file of a batch ended.
enum class FileOutcome {
  Completed,  // the whole range converted (warnings may say how the output differs)
  Stopped,    // Stop came during the file; the part converted is kept unless it would replace
  Failed,     // with its reason
  Skipped,    // by the existing-file rule or Cancel in its prompt
  LeftOut,    // never started, after Stop or Cancel
};

// What one written output measured, as its tags say it.
struct OutputLoudness {
  double loudness = 0;        // integrated, LUFS
  double peak = 0;            // 1.0 is full scale
  bool truePeak = false;      // the peak is a true peak
  double appliedGainDb = 0;   // the audio was scaled by this before encoding
  std::optional<double> albumLoudness;
  std::optional<double> albumPeak;
  std::shared_ptr<const LoudnessMeter> meter;
};

struct FileResult {
  FileOutcome outcome = FileOutcome::Failed;
  std::vector<std::string> written;  // every file written, under the name it took
  // Failed: why, in words. Stopped: where and what became of the part converted. Skipped:
  // which file exists.
  std::string reason;
  std::vector<std::string> warnings;     // "the source ended at 0:09.0 of the 0:25.0 it declares"
  std::vector<std::string> notes;        // what was done to the audio ("downmixed 5.1 to stereo")
  std::optional<CTVException> failure;   // the failure as raised, for the trace
  // The outputs are complete and wait, unpublished, for their album's gain; not yet written.
  bool outputsHeld = false;
  // One per written output, in stream order, when loudness was measured.
  std::vector<OutputLoudness> loudness;
};

}  // namespace quorvane
