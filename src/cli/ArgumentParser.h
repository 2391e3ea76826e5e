#pragma once
#include <optional>

#include "cli/CommandLineOptions.h"

namespace quorvane::cli {

// Reads the command line into options. Empty with the exit code when the program should end
// at once (help shown, or a usage error reported on standard error).
struct ParseOutcome {
  std::optional<CommandLineOptions> options;
  int exitCode = 0;
};

ParseOutcome ParseArguments(int argc, char** argv);

}  // namespace quorvane::cli
