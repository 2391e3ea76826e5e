#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/EncoderSettings.h"

namespace quorvane::cli {

// What to do with an output that already exists.
enum class OnExists { Rename, Overwrite, Skip };

struct CommandLineOptions {
  EncoderSettings settings;  // from Config.ini, with the command line's options applied
  std::string outputFolder;  // empty: beside each source
  std::string rangeBegin = "-1";
  std::string rangeEnd = "-1";
  OnExists onExists = OnExists::Rename;
  unsigned jobs = 1;
  bool verbose = false;
  std::vector<std::string> files;
};

}  // namespace quorvane::cli
