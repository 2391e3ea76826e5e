#include "cli/OutputLayout.h"

#include <climits>
#include <unistd.h>

#include "cli/NamingTags.h"
#include "output/OutputNames.h"

namespace quorvane::cli {
namespace {

// What an output's name may grow by after the pattern made it: "_001" when the name is taken,
// "(NN)" for a later audio stream.
constexpr std::size_t kRenameSuffixBytes = 4;
constexpr std::size_t kStreamSuffixBytes = 4;

// The longest name the file system takes in that folder (or, while the folder does not
// exist yet, in the nearest one that does).
std::size_t NameLimit(std::string folder) {
  for (;;) {
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit > 0) return static_cast<std::size_t>(limit);
    const std::string parent = FolderOf(folder);
    if (parent == folder) return NAME_MAX;
    folder = parent;
  }
}

std::string Stem(const std::string& path) {
  const std::string name = NameOf(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::string OutputStem(const CommandLineOptions& options, const FoundSource& source, const std::string& extension) {
  const std::string base = options.outputFolder.empty() ? FolderOf(source.path) : options.outputFolder;
  const std::string prefix = base.back() == '/' ? base : base + "/";
  if (options.namePattern) {
    const std::size_t limit = NameLimit(base);
    const std::size_t reserved = extension.size() + 1 + kRenameSuffixBytes + kStreamSuffixBytes;
    const std::size_t nameLimit = limit > reserved ? limit - reserved : 1;
    const NamingTags tags = source.track ? NamingTagsOf(source.track->metadata->tags.value_or(SourceTags{})) : ReadNamingTags(source.path);
    return prefix + options.namePattern->Expand(tags, source.path, limit, nameLimit);
  }
  if (source.track) {
    const std::string folder =
        options.outputFolder.empty() || source.subfolder.empty() ? prefix : prefix + source.subfolder + "/";
    return folder + TrackFileStem(*source.track);
  }
  if (options.outputFolder.empty() || source.subfolder.empty()) return {};
  return prefix + source.subfolder + "/" + Stem(source.path);
}

}  // namespace quorvane::cli
