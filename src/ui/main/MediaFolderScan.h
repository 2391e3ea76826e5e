#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// Appends to `found` the full path of every file in `folder` that IsMediaFileName takes and of
// every cue sheet, and with `withSubfolders` of every folder below it, in the order the file
// system gives. An empty folder text names no folder and adds nothing. Stops as soon as
// `cancel` is set. Folders that cannot be read add nothing; linked folders are not entered, so
// a link back up the tree cannot loop.
void CollectMediaFiles(const std::string& folder, bool withSubfolders, const std::atomic<bool>& cancel,
                       std::vector<std::string>& found);

// Byte-wise ascending: upper-case letters come before lower-case ones.
void SortPathsBytewise(std::vector<std::string>& paths);

// What one row of the media list shows of a file.
struct MediaFileRow {
  std::string fileName;
  std::string type;
  std::string sizeText;
  std::string path;
  bool realMedia = false;
};

// The row of a file, or nothing when the file cannot be read (it may have gone since the
// search).
std::optional<MediaFileRow> ReadMediaFileRow(const std::string& path);

}  // namespace quorvane
