#pragma once
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "batch/SheetTracks.h"

namespace quorvane::cli {

// A file to convert and, for one found under a folder argument, the path of its folder below
// that argument ("" directly in it, "a/b" further down); "" for a file argument too.
struct FoundSource {
  std::string path;
  std::string subfolder;
  // The track of a disc image this source is; none for a whole file.
  std::shared_ptr<const SheetTrack> track;
};

// Turns the command line's file and folder arguments into the files to convert, in argument
// order. A folder is walked, with -r only, in byte order of the names: every file the media
// list takes (by its extension) is found; hidden files and folders are passed over unless
// named as arguments, and links to folders are never followed; a name that can't be looked
// at (too long a path, a folder that can be listed but not entered) is reported, never
// passed over in silence. Cue sheets in a folder are found as well. Without -r a folder
// argument is refused and the others go on. Other arguments are taken as they are, so that a
// missing or unusable file fails with its reason like any other.
class SourceCollector {
 public:
  explicit SourceCollector(bool recursive) : recursive_(recursive) {}

  // A folder never searched below a folder argument: the batch's output folder.
  void LeaveOut(const std::string& folder);
  void Add(const std::string& argument);

  std::vector<FoundSource>& Sources() { return sources_; }
  // Folder arguments left out because folders are not walked.
  const std::vector<std::string>& RefusedFolders() const { return refusedFolders_; }
  // Folders that could not be read, each with the system's reason.
  const std::vector<std::string>& Unreadable() const { return unreadable_; }
  // Folders passed over because they are the output folder.
  const std::vector<std::string>& NotSearched() const { return notSearched_; }

 private:
  void Walk(const std::string& folder, const std::string& subfolder);

  bool recursive_;
  std::vector<FoundSource> sources_;
  std::vector<std::string> refusedFolders_;
  std::vector<std::string> unreadable_;
  std::vector<std::string> notSearched_;
  std::pair<dev_t, ino_t> leftOut_{0, 0};
  std::set<std::pair<dev_t, ino_t>> walked_;
};

}  // namespace quorvane::cli
