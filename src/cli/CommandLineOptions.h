#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writers/Mp3EncoderSettings.h"

namespace quorvane::cli {

struct CommandLineOptions {
  std::string format = "wav";
  std::string outputFolder;  // empty: beside each source
  std::int64_t rangeBegin = -1;
  std::int64_t rangeEnd = -1;
  bool overwrite = false;
  bool verbose = false;
  Mp3EncoderSettings mp3;
  std::vector<std::string> files;
};

}  // namespace quorvane::cli
