#pragma once
#include <taglib/fileref.h>
#include <taglib/tfilestream.h>

#include <memory>
#include <string>

#include "writers/SourceFileRef.h"

namespace quorvane {

// The tag library's view of a source, read from its read path and picked by its name's
// extension (then by its content).
class SourceTagFile {
 public:
  explicit SourceTagFile(const SourceFileRef& source);
  SourceTagFile(const SourceTagFile&) = delete;
  SourceTagFile& operator=(const SourceTagFile&) = delete;

  // Null when the tag library can't read it.
  TagLib::File* File() const;

 private:
  // A file stream that answers with the source's own name, which the tag library's choice
  // of reader goes by.
  class NamedStream : public TagLib::FileStream {
   public:
    NamedStream(const std::string& readPath, std::string name)
        : TagLib::FileStream(readPath.c_str(), true), name_(std::move(name)) {}
    TagLib::FileName name() const override { return name_.c_str(); }

   private:
    std::string name_;
  };

  std::unique_ptr<NamedStream> stream_;
  // An MPEG file is opened as one directly, the rest through the tag library's choice.
  std::unique_ptr<TagLib::File> mpeg_;
  std::unique_ptr<TagLib::FileRef> reference_;
};

}  // namespace quorvane
