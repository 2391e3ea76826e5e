#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/EncoderSettings.h"
#include "writers/MetadataTransfer.h"

namespace quorvane {

struct BatchSource {
  std::string path;
  std::string rangeBegin = "-1";  // ten-thousandths of the duration as decimal text; "-1" from the start
  std::string rangeEnd = "-1";    // "-1" to the end
  // Times from the start in 100-ns units that take the range's place when either is set.
  std::int64_t startTime = -1;
  std::int64_t endTime = -1;
  // The first output's path without its extension when the front end names it; empty: the
  // job's rule (FirstOutputPath).
  std::string outputStem;
  // Tags written in place of the source's own (a track of a disc image); none: the source's.
  std::shared_ptr<const SourceMetadata> tags;
};

// What a batch converts, fixed before it starts: the sources in order, the encoder settings
// (the output format among them) and where the outputs go.
struct BatchJob {
  std::vector<BatchSource> sources;
  EncoderSettings settings;
  std::string destinationFolder;  // empty: each output beside its source
};

// A source's first output before any existing file is considered: its output stem when it has
// one, else the destination folder (or the source's own) and the source's name without its
// last extension; then ".", the format's extension.
std::string FirstOutputPath(const BatchJob& job, const BatchSource& source);

}  // namespace quorvane
