#include "output/OutputPlan.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <memory>

#include "output/OutputFile.h"
#include "output/OutputNames.h"

namespace quorvane {
namespace {

// Replacing swaps the name over to the new file, which is safe for a file or a link; other
// kinds are left where they are.
bool MayBeReplaced(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
}


std::string ResolvedFolder(const std::string& path) {
  const std::unique_ptr<char, decltype(&free)> resolved(realpath(FolderOf(path).c_str(), nullptr), free);
  return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace

std::string OutputIdentity(const std::string& path) {
  const std::string folder = ResolvedFolder(path);
  if (folder.empty()) return path;
  return (folder == "/" ? "" : folder) + "/" + NameOf(path);
}

OutputPlan::OutputPlan(ExistingFileRule rule, StaleTemporaries stale) : rule_(std::move(rule)), stale_(stale) {}

bool OutputPlan::Taken(const std::string& path) const {
  return claimed_.count(OutputIdentity(path)) > 0 || PathExists(path);
}

std::optional<PlannedOutput> OutputPlan::Claim(const std::string& path) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (stale_ == StaleTemporaries::Remove) {
    if (const std::string folder = ResolvedFolder(path); !folder.empty() && cleanedFolders_.insert(folder).second)
      RemoveStaleTemporaries(folder);
  }
  const auto taken = [this](const std::string& candidate) { return Taken(candidate); };
  PlannedOutput planned{path, false};
  if (claimed_.count(OutputIdentity(path)) > 0) {
    // Two outputs of one batch never meet, whatever the rule says about existing files.
    planned.path = AutoRename(path, taken);
  } else if (PathExists(path)) {
    switch (rule_(path)) {
      case ExistingChoice::Cancel:
        return std::nullopt;
      case ExistingChoice::Skip:
        return PlannedOutput{};
      case ExistingChoice::Overwrite:
        if (MayBeReplaced(path)) {
          planned.replaces = true;
          break;
        }
        planned.path = AutoRename(path, taken);
        break;
      case ExistingChoice::Rename:
        planned.path = AutoRename(path, taken);
        break;
    }
  }
  claimed_.insert(OutputIdentity(planned.path));
  return planned;
}

}  // namespace quorvane
