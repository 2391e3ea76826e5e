#include "media/Id3v2Extent.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "media/RegularFile.h"

namespace quorvane {
namespace {
constexpr std::uint64_t kHeaderBytes = 10;
}  // namespace

std::uint64_t LeadingId3v2Bytes(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return 0;
  const auto length = static_cast<std::uint64_t>(status.st_size);
  std::uint64_t offset = 0;
  std::array<unsigned char, kHeaderBytes> header{};
  while (offset + kHeaderBytes <= length &&
         ::pread(descriptor, header.data(), header.size(), static_cast<off_t>(offset)) ==
             static_cast<ssize_t>(header.size())) {
    if (header[0] != 'I' || header[1] != 'D' || header[2] != '3' || header[3] < 2 || header[3] > 4) break;
    std::uint64_t size = 0;
    for (unsigned i = 6; i < kHeaderBytes; ++i) {
      if (header[i] & 0x80) return offset;
      size = size << 7 | header[i];
    }
    const bool footer = header[3] == 4 && (header[5] & 0x10);
    const std::uint64_t whole = kHeaderBytes + size + (footer ? kHeaderBytes : 0);
    // A tag that claims more than the file holds ends it, as libavformat takes it too; its
    // frames' sizes, read by libavformat, could claim gigabytes.
    if (offset + whole > length) return length;
    offset += whole;
  }
  return offset;
}

std::uint64_t LeadingId3v2Bytes(const std::string& path) {
  const RegularFile file = RegularFile::Open(path);
  return file.IsOpen() ? LeadingId3v2Bytes(file.Descriptor()) : 0;
}

}  // namespace quorvane
