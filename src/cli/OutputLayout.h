#pragma once
#include <string>

#include "cli/CommandLineOptions.h"

namespace quorvane::cli {

// The path of a source's first output without its extension: with --name, the pattern's path
// below -o DIR (or the source's folder); else, for a source found under a folder argument,
// its subfolder kept below -o DIR. Empty when the batch's plain rule applies (straight into
// DIR, or beside the source). `extension` is the output's, without its dot.
std::string OutputStem(const CommandLineOptions& options, const FoundSource& source, const std::string& extension);

}  // namespace quorvane::cli
