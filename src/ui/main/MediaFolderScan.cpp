/*
 * Gathers media files and cue sheets from a folder, sorts their paths and turns a path into the
 * texts of a list row. The functions share no state and pass plain path strings, so a caller can
 * search, sort, then read rows one at a time. The search watches an atomic flag, which lets
 * another thread stop it between entries.
 */
#include "ui/main/MediaFolderScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "ui/main/FileSizeText.h"
#include "batch/MediaFileName.h"
#include "batch/SheetTracks.h"
#include "media/MediaInfo.h"

namespace quorvane {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Other stands for what the search skips: entries that cannot be examined and links to folders.
enum class EntryKind { File, Folder, Other };

// d_type saves a stat per entry; links and file systems that leave it unknown get one.
EntryKind KindOf(const dirent& entry, const std::string& path) {
  if (entry.d_type == DT_DIR) return EntryKind::Folder;
  if (entry.d_type == DT_REG) return EntryKind::File;
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return EntryKind::Other;
  if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
  // lstat describes the link itself, so a second call that follows it is needed to spot a folder
  // behind it. A link to a file, or one whose target is gone, falls through to File.
  if (S_ISLNK(info.st_mode) && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return EntryKind::Other;
  return EntryKind::File;
}

}  // namespace

void CollectMediaFiles(const std::string& folder, bool withSubfolders, const std::atomic<bool>& cancel,
                       std::vector<std::string>& found) {
  if (cancel || folder.empty()) return;
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return;
  // For the root the prefix is empty, so "usr" becomes "/usr" and not "//usr".
  const std::string prefix = folder == "/" ? std::string() : folder;
  while (!cancel) {
    const dirent* entry = readdir(dir.get());
    if (!entry) break;
    // The entry belongs to the directory stream and may be overwritten by the next readdir, so the
    // name is copied.
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = prefix + "/" + name;
    switch (KindOf(*entry, path)) {
      case EntryKind::Folder:
        if (withSubfolders) CollectMediaFiles(path, true, cancel, found);
        break;
      case EntryKind::File:
        if (IsMediaFileName(path) || IsCueSheetName(path)) found.push_back(std::move(path));
        break;
      case EntryKind::Other:
        break;
    }
  }
}

void SortPathsBytewise(std::vector<std::string>& paths) {
  // std::string compares its chars as unsigned bytes (char_traits<char>::lt), as memcmp does.
  std::sort(paths.begin(), paths.end());
}

std::optional<MediaFileRow> ReadMediaFileRow(const std::string& path) {
  struct stat info {};
  // This stat follows links, so a linked file shows the size of its target.
  if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;
  MediaFileRow row;
  const auto slash = path.find_last_of('/');
  row.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  row.type = ReadMediaInfo(path);
  row.sizeText = FormatFileSize(static_cast<std::uint64_t>(info.st_size));
  row.path = path;
  row.realMedia = IsRealMediaType(row.type);
  return row;
}

}  // namespace quorvane
