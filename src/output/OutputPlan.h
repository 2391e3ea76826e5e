#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace quorvane {

// What to do with an output whose name is taken by an existing file.
enum class ExistingChoice { Rename, Overwrite, Skip, Cancel };
using ExistingFileRule = std::function<ExistingChoice(const std::string& path)>;

// One output's settled name.
struct PlannedOutput {
  std::string path;       // empty when the output is left out
  bool replaces = false;  // the file of that name is replaced once the output is complete
  std::string note;       // why the name differs from the one asked for, when the log should say
};

// The names of every output of one batch. Each name is settled before anything is written:
// a name another output of the batch has is never given again (compared by the file it
// would be, with the folder resolved, not by its text, and without case where the folder's
// file system ignores it), and an existing file's name goes through the batch's rule. Only
// regular files and links are ever replaced, and never a source of the batch; any other
// existing kind (a folder, a FIFO, a device) makes the output take the next free name.
// The first claim in a folder removes what killed runs left there, unless the plan is only
// to be shown. Safe to use from several threads.
class OutputPlan {
 public:
  enum class StaleTemporaries { Remove, Leave };
  explicit OutputPlan(ExistingFileRule rule, StaleTemporaries stale = StaleTemporaries::Remove);

  // The batch's sources: no output replaces one of them, converted yet or not, but its own.
  void ProtectSources(const std::vector<std::string>& paths);

  // Nothing when the rule cancelled the batch. `source` is the file the output is made from:
  // it may be replaced by its own conversion once that is complete, no other source may.
  std::optional<PlannedOutput> Claim(const std::string& path, const std::string& source = {});

 private:
  bool Taken(const std::string& path);
  // The identity an output is compared by: its resolved path, its name folded where the
  // folder's file system folds case.
  std::string Key(const std::string& path);
  // Whether the file at `path` is a source of the batch other than `source`.
  bool IsOtherSource(const std::string& path, const std::string& source) const;

  ExistingFileRule rule_;
  StaleTemporaries stale_;
  std::mutex mutex_;
  std::set<std::string> claimed_;  // by identity
  std::set<std::string> cleanedFolders_;
  std::map<std::string, bool> foldingFolders_;
  std::set<std::pair<dev_t, ino_t>> sources_;
};

// The name a path has once its folder is resolved (".", ".." and links taken out); the path
// as written when its folder does not exist.
std::string OutputIdentity(const std::string& path);

}  // namespace quorvane
