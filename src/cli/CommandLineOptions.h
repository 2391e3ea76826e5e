#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::cli {

struct CommandLineOptions {
  std::string format = "wav";
  std::string outputFolder;  // empty: beside each source
  std::int64_t rangeBegin = -1;
  std::int64_t rangeEnd = -1;
  bool overwrite = false;
  bool verbose = false;
  std::vector<std::string> files;
};

}  // namespace quorvane::cli
