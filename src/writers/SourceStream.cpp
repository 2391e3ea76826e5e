#include "writers/SourceStream.h"

#include "media/RegularFile.h"

namespace quorvane {

SourceStream::SourceStream(const std::string& readPath, std::string name, long start, FlacPictureMask mask)
    : TagLib::FileStream(readPath.c_str(), true), name_(std::move(name)), start_(start), mask_(std::move(mask)) {
  if (isOpen()) seek(0);
}

TagLib::ByteVector SourceStream::readBlock(unsigned long length) {
  const long position = TagLib::FileStream::tell();
  TagLib::ByteVector bytes = TagLib::FileStream::readBlock(length);
  mask_.Apply(static_cast<std::uint64_t>(position), reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  return bytes;
}

void SourceStream::seek(long offset, Position from) {
  TagLib::FileStream::seek(from == Beginning ? offset + start_ : offset, from);
}

long SourceStream::tell() const { return TagLib::FileStream::tell() - start_; }

long SourceStream::length() { return TagLib::FileStream::length() - start_; }

FlacPictureMask FlacPictureMaskOf(const std::string& path) {
  const RegularFile file = RegularFile::Open(path);
  return file.IsOpen() ? FlacPictureMask::OfFile(file.Descriptor()) : FlacPictureMask();
}

}  // namespace quorvane
