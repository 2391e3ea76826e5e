/*
 * Settles each output's name before writing, by checking it against the names already claimed and
 * the files on disk. Claim does this under one lock: it clears the folder's leftovers once, asks
 * the rule about an existing file, and records the result by its Key. Sources are known by device
 * and inode, so another path to the same file is recognised too; ProtectSources has to run before
 * the claims it should guard.
 */
#include "output/OutputPlan.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <memory>

#include "output/CaseFolding.h"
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


// Only the folder is resolved, since the output itself may not exist yet. Empty when realpath
// fails, as for a missing folder.
std::string ResolvedFolder(const std::string& path) {
  const std::unique_ptr<char, decltype(&free)> resolved(realpath(FolderOf(path).c_str(), nullptr), free);
  return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace

std::string OutputIdentity(const std::string& path) {
  const std::string folder = ResolvedFolder(path);
  if (folder.empty()) return path;
  // For the root the folder part is dropped, giving "/a.mp3" and not "//a.mp3".
  return (folder == "/" ? "" : folder) + "/" + NameOf(path);
}

OutputPlan::OutputPlan(ExistingFileRule rule, StaleTemporaries stale) : rule_(std::move(rule)), stale_(stale) {}

void OutputPlan::ProtectSources(const std::vector<std::string>& paths) {
  const std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& path : paths) {
    // Both the link named and the file it leads to.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) sources_.emplace(info.st_dev, info.st_ino);
    if (lstat(path.c_str(), &info) == 0) sources_.emplace(info.st_dev, info.st_ino);
  }
}

bool OutputPlan::IsOtherSource(const std::string& path, const std::string& source) const {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || sources_.count({info.st_dev, info.st_ino}) == 0) return false;
  struct stat own {};
  // With no source named, or one that can't be examined, the file counts as another source and is
  // kept.
  return source.empty() || stat(source.c_str(), &own) != 0 || own.st_dev != info.st_dev || own.st_ino != info.st_ino;
}

std::string OutputPlan::Key(const std::string& path) {
  const std::string folder = ResolvedFolder(path);
  if (folder.empty()) return path;
  // The answer is kept for each folder, because finding it lists the folder and may make a file
  // there.
  auto folds = foldingFolders_.find(folder);
  if (folds == foldingFolders_.end())
    folds = foldingFolders_.emplace(folder, FolderFoldsCase(folder, stale_ == StaleTemporaries::Remove)).first;
  const std::string name = folds->second ? FoldedName(NameOf(path)) : NameOf(path);
  return (folder == "/" ? "" : folder) + "/" + name;
}

bool OutputPlan::Taken(const std::string& path) { return claimed_.count(Key(path)) > 0 || PathExists(path); }

std::optional<PlannedOutput> OutputPlan::Claim(const std::string& path, const std::string& source) {
  // Held while rule_ runs as well, so the rule must not call back into this plan: the mutex is not
  // recursive.
  const std::lock_guard<std::mutex> lock(mutex_);
  if (stale_ == StaleTemporaries::Remove) {
    if (const std::string folder = ResolvedFolder(path); !folder.empty() && cleanedFolders_.insert(folder).second)
      RemoveStaleTemporaries(folder);
  }
  const auto taken = [this](const std::string& candidate) { return Taken(candidate); };
  PlannedOutput planned{path, false, {}};
  if (claimed_.count(Key(path)) > 0) {
    // Two outputs of one batch never meet, whatever the rule says about existing files.
    planned.path = AutoRename(path, taken);
  } else if (PathExists(path)) {
    switch (rule_(path)) {
      case ExistingChoice::Cancel:
        return std::nullopt;
      case ExistingChoice::Skip:
        // Returns before anything is claimed, so a skipped name stays free for the batch's
        // records.
        return PlannedOutput{};
      case ExistingChoice::Overwrite:
        if (IsOtherSource(path, source)) {
          planned.path = AutoRename(path, taken);
          planned.note = NameOf(path) + " is a source of this batch, so it was not replaced";
          break;
        }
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
  // The settled name is recorded, not the one asked for: if song.mp3 became song_001.mp3, a later
  // claim of song_001.mp3 has to move on.
  claimed_.insert(Key(planned.path));
  return planned;
}

}  // namespace quorvane
