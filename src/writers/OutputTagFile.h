#pragma once
#include <taglib/tfile.h>

#include <memory>
#include <string>

#include "writers/OutputTagStream.h"

namespace quorvane {

// The tag library's view of an output of a known format (FormatCode), opened under any name
// (such as the descriptor path of a file not yet published) over an OutputTagStream. No file
// for a format that takes no tags (WAV).
class OutputTagFile {
 public:
  OutputTagFile(const std::string& path, int outputFormat);

  TagLib::File* File() const { return file_.get(); }
  // Saved: the tag library said so and none of its reads or writes failed.
  bool Saved(bool saveSucceeded) const { return saveSucceeded && !stream_.Failed(); }

 private:
  OutputTagStream stream_;
  std::unique_ptr<TagLib::File> file_;
};

}  // namespace quorvane
