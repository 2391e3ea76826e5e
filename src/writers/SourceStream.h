#pragma once
#include <taglib/tfilestream.h>

#include <string>

#include "media/FlacPictureMask.h"

namespace quorvane {

// A file stream for the tag library that answers with the source's own name, which the tag
// library's choice of reader goes by, starts `start` bytes into the file and reads through
// `mask`.
class SourceStream : public TagLib::FileStream {
 public:
  SourceStream(const std::string& readPath, std::string name, long start, FlacPictureMask mask);

  TagLib::FileName name() const override { return name_.c_str(); }
  TagLib::ByteVector readBlock(unsigned long length) override;
  void seek(long offset, Position from = Beginning) override;
  long tell() const override;
  long length() override;

 private:
  std::string name_;
  long start_;
  FlacPictureMask mask_;
};

// The picture blocks of the FLAC stream at `path`, to be shown as padding; none when it is no
// FLAC stream or can't be opened.
FlacPictureMask FlacPictureMaskOf(const std::string& path);

}  // namespace quorvane
