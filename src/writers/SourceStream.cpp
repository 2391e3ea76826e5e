#include "writers/SourceStream.h"

#include <algorithm>

namespace quorvane {

SourceStream::SourceStream(const std::string& readPath, std::string name, std::uint64_t start)
    : name_(std::move(name)), file_(RegularFile::Open(readPath)) {
  if (!file_.IsOpen()) return;
  view_ = SourceView::OfFile(file_.Descriptor(), start);
  length_ = std::max<std::int64_t>(0, view_.Length(file_.Descriptor()));
}

TagLib::ByteVector SourceStream::readBlock(unsigned long length) {
  // A length past the end is a damaged size field's: no more than the view holds is taken.
  const auto viewLength = static_cast<std::uint64_t>(length_);
  const std::uint64_t left = viewLength - std::min(position_, viewLength);
  TagLib::ByteVector bytes(static_cast<unsigned>(std::min<std::uint64_t>(length, left)), '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    auto* into = reinterpret_cast<unsigned char*>(bytes.data()) + filled;
    const ssize_t count = view_.Read(file_.Descriptor(), position_, into, bytes.size() - filled);
    if (count <= 0) break;  // the block ends short, as the tag library's own file stream ends it
    filled += static_cast<std::size_t>(count);
    position_ += static_cast<std::uint64_t>(count);
  }
  bytes.resize(static_cast<unsigned>(filled));
  return bytes;
}

void SourceStream::seek(long offset, Position from) {
  long base = 0;
  if (from == Current) base = tell();
  if (from == End) base = length();
  position_ = static_cast<std::uint64_t>(std::max(0L, base + offset));
}

long SourceStream::tell() const { return static_cast<long>(position_); }

long SourceStream::length() { return static_cast<long>(length_); }

}  // namespace quorvane
