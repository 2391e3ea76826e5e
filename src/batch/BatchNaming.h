#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "output/OutputNames.h"

namespace quorvane {

struct SourceDestination {
  std::string source;
  std::string destination;
};

// Pairs every existing source with its output: the destination folder (or, when
// writeBesideSource, the source's own folder), the source's name without its last
// extension, ".", and the format's extension. Sources that don't exist get no pair.
std::vector<SourceDestination> BuildPairs(const std::vector<std::string>& sources, bool writeBesideSource,
                                          const std::string& destinationFolder, const std::string& formatName);

// A path of 55 characters or more as its first 25 characters, " ... " and its last 25.
std::string ShortenPath(const std::string& path);

}  // namespace quorvane
