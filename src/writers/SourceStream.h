#pragma once
#include <taglib/tiostream.h>

#include <cstdint>
#include <string>

#include "media/RegularFile.h"
#include "media/SourceView.h"

namespace quorvane {

// A read-only stream for the tag library over a source as SourceView shows it, from `start`
// on. It answers with the source's own name, which the tag library's choice of reader goes by.
class SourceStream : public TagLib::IOStream {
 public:
  SourceStream(const std::string& readPath, std::string name, std::uint64_t start);

  TagLib::FileName name() const override { return name_.c_str(); }
  TagLib::ByteVector readBlock(unsigned long length) override;
  bool readOnly() const override { return true; }
  bool isOpen() const override { return file_.IsOpen(); }
  void seek(long offset, Position from = Beginning) override;
  long tell() const override;
  long length() override;

  // The source is only ever read: the tag library writes nothing to a read-only stream.
  void writeBlock(const TagLib::ByteVector&) override {}
  void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
  void removeBlock(unsigned long, unsigned long) override {}
  void truncate(long) override {}

 private:
  std::string name_;
  RegularFile file_;
  SourceView view_;
  std::uint64_t position_ = 0;  // in the view
  // The view's length when it was made, as the tags were walked. Asking the system at each
  // read cost a call per read, and the tag library reads on at the end once per entry of a
  // count a damaged header gives: tens of thousands of reads of nothing.
  std::int64_t length_ = 0;
};

}  // namespace quorvane
