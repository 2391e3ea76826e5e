#pragma once
#include <atomic>
#include <string>

#include "cli/CommandLineOptions.h"

namespace quorvane::cli {

// Converts the files of the command line one after the other and reports each on the
// terminal. A stop request finishes the running file and skips the rest.
class BatchConverter {
 public:
  BatchConverter(const CommandLineOptions& options, const std::atomic<bool>& stopRequested);
  // Returns the number of failed files.
  int Run();

 private:
  bool ConvertOne(const std::string& source);
  std::string DestinationFor(const std::string& source) const;

  const CommandLineOptions& options_;
  const std::atomic<bool>& stopRequested_;
};

}  // namespace quorvane::cli
