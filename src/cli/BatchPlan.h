#pragma once
#include <string>
#include <vector>

#include "cli/CommandLineOptions.h"

namespace quorvane::cli {

struct PlannedFile {
  std::string source;
  std::string destination;  // empty when the file is skipped
};

// Files that write the same destination, in command-line order: they must run one after
// the other, as they would in a batch of one job.
using Chain = std::vector<std::size_t>;

struct BatchPlan {
  std::vector<PlannedFile> files;  // in command-line order, missing sources included
  std::vector<Chain> chains;
};

// Settles every destination before anything runs, in command-line order, counting the
// outputs of earlier files as existing, so that the batch writes the same files whatever
// the number of jobs.
BatchPlan PlanBatch(const CommandLineOptions& options);

}  // namespace quorvane::cli
