#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/LoudnessMeter.h"

namespace quorvane {

// What one written stream measured, and the gain its audio was scaled by before encoding.
struct StreamLoudness {
  std::shared_ptr<const LoudnessMeter> meter;
  double appliedGainDb = 0;
};

// What a run did, for the file's report.
struct RunAccount {
  bool stopped = false;  // the receiver stopped the run before its end
  // What the run did to the audio ("downmixed 5.1 to stereo").
  std::vector<std::string> notes;
  // What makes the output differ from what the source declares ("the source ended at ...").
  std::vector<std::string> warnings;
  // The media time converted and the run's whole length from its start, 100-ns units; -1 when
  // unknown.
  std::int64_t reached = -1;
  std::int64_t length = -1;
  // One entry per output written, in stream order, when loudness was asked for.
  std::vector<StreamLoudness> loudness;
};

}  // namespace quorvane
