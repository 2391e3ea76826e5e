#pragma once
#include <string>
#include <vector>

#include "settings/EncoderSettings.h"

namespace quorvane {

struct BatchSource {
  std::string path;
  std::string rangeBegin = "-1";  // ten-thousandths of the duration as decimal text; "-1" from the start
  std::string rangeEnd = "-1";    // "-1" to the end
};

// What a batch converts, fixed before it starts: the sources in order, the encoder settings
// (the output format among them) and where the outputs go.
struct BatchJob {
  std::vector<BatchSource> sources;
  EncoderSettings settings;
  std::string destinationFolder;  // empty: each output beside its source
};

// A source's first output before any existing file is considered: the destination folder (or
// the source's own), the source's name without its last extension, ".", the format's extension.
std::string FirstOutputPath(const BatchJob& job, const std::string& sourcePath);

}  // namespace quorvane
