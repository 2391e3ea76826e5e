#pragma once
#include <taglib/tiostream.h>

#include <cstdint>
#include <string>

#include "media/FileDescriptor.h"

namespace quorvane {

// A read-write stream for the tag library over an output file. A block that grows or shrinks
// moves the rest of the file in pieces of a mebibyte (the tag library's own file stream moves
// it a kilobyte at a time, three calls to the system for each: a tag put into the header of a
// ten-minute Opus file cost twenty-seven thousand of them). Every failed read or write is
// remembered, since the tag library checks none of its writes.
class OutputTagStream : public TagLib::IOStream {
 public:
  explicit OutputTagStream(std::string path);

  // Whether a read or write has failed since the stream was opened.
  bool Failed() const { return failed_; }

  TagLib::FileName name() const override { return path_.c_str(); }
  TagLib::ByteVector readBlock(unsigned long length) override;
  void writeBlock(const TagLib::ByteVector& data) override;
  void insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace) override;
  void removeBlock(unsigned long start, unsigned long length) override;
  bool readOnly() const override { return false; }
  bool isOpen() const override { return file_.get() >= 0; }
  void seek(long offset, Position from = Beginning) override;
  long tell() const override { return static_cast<long>(position_); }
  long length() override;
  void truncate(long length) override;

 private:
  std::uint64_t Size();
  bool WriteAt(std::uint64_t offset, const char* bytes, std::size_t count);
  // Moves the bytes from `from` to the end of the file so that they start at `to`.
  bool MoveTail(std::uint64_t from, std::uint64_t to);

  std::string path_;
  FileDescriptor file_;
  std::uint64_t position_ = 0;
  bool failed_ = false;
};

}  // namespace quorvane
