/*
 * Sorts each argument into a source, a folder to walk or a refused folder, and walks folders depth
 * first. The results gather in lists that grow over successive calls; what can't be read is noted
 * as text and the walk goes on. Folders are recognised by device and inode, not by path, so
 * LeaveOut has to come before the Add calls it should affect.
 */
#include "cli/SourceCollector.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "batch/MediaFileName.h"
#include "batch/SheetTracks.h"

namespace quorvane::cli {
namespace {

// stat follows links, so a link to a folder counts as one; a failed stat gives false, which makes
// a missing argument a source in Add.
bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Joined(const std::string& folder, const std::string& name) {
  // Keeps subfolder relative: "" and "a" give "a", then "a" and "b" give "a/b".
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

void SourceCollector::Add(const std::string& argument) {
  if (!IsFolder(argument))
    sources_.push_back({argument, "", nullptr});
  else if (recursive_)
    Walk(argument, "");
  else
    refusedFolders_.push_back(argument);
}

void SourceCollector::LeaveOut(const std::string& folder) {
  struct stat info {};
  // If stat fails leftOut_ keeps its value, so the folder must already exist to be recognised.
  if (stat(folder.c_str(), &info) == 0) leftOut_ = {info.st_dev, info.st_ino};
}

void SourceCollector::Walk(const std::string& folder, const std::string& subfolder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) {
    unreadable_.push_back(folder + ": cannot be read: " + std::strerror(errno));
    return;
  }
  // The outputs' own folder below a folder named is not searched: its files are this batch's
  // outputs, or an earlier one's.
  if (!subfolder.empty() && leftOut_ == std::make_pair(info.st_dev, info.st_ino)) {
    notSearched_.push_back(folder);
    return;
  }
  // The same folder twice (a bind mount inside itself, or named twice) is walked once.
  if (!walked_.insert({info.st_dev, info.st_ino}).second) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) {
    unreadable_.push_back(folder + ": cannot be read: " + std::strerror(errno));
    return;
  }
  std::vector<std::string> names;
  // readdir returns null at the end and on an error alike; only errno tells them apart.
  errno = 0;
  while (const dirent* entry = readdir(dir.get())) {
    // Hidden names, "." and ".." among them, are passed over.
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  if (errno != 0) unreadable_.push_back(folder + ": cannot be read to its end: " + std::strerror(errno));
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    const std::string path = Joined(folder, name);
    struct stat entry {};
    // lstat doesn't follow links, so a linked folder misses the S_ISDIR branch and is skipped by
    // the next one.
    if (lstat(path.c_str(), &entry) != 0) {
      unreadable_.push_back(path + ": cannot be read: " + std::strerror(errno));
      continue;
    }
    if (S_ISDIR(entry.st_mode)) {
      Walk(path, Joined(subfolder, name));
    } else if (S_ISLNK(entry.st_mode) && IsFolder(path)) {
      continue;
    } else if (IsMediaFileName(name) || IsCueSheetName(name)) {
      sources_.push_back({path, subfolder, nullptr});
    }
  }
}

}  // namespace quorvane::cli
