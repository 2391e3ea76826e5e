/*
 * Lists a FLAC stream's metadata blocks by hopping from header to header with positioned reads,
 * which leave the descriptor's own file position alone.
 */
#include "media/FlacMetadataBlocks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "media/Id3v2Extent.h"

namespace quorvane {
namespace {
constexpr std::uint64_t kHeaderBytes = 4;
constexpr unsigned char kLastBlockFlag = 0x80;

// A short read counts as failure, so a header cut off by the file's end is never parsed.
bool ReadAt(int descriptor, std::uint64_t offset, std::array<unsigned char, kHeaderBytes>& bytes) {
  return ::pread(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
         static_cast<ssize_t>(bytes.size());
}
}  // namespace

std::vector<FlacMetadataBlock> ReadFlacMetadataBlocks(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return {};
  const auto length = static_cast<std::uint64_t>(status.st_size);
  std::uint64_t offset = LeadingId3v2Bytes(descriptor);
  std::array<unsigned char, kHeaderBytes> header{};
  if (!ReadAt(descriptor, offset, header) || header != std::array<unsigned char, kHeaderBytes>{'f', 'L', 'a', 'C'})
    return {};
  offset += kHeaderBytes;
  std::vector<FlacMetadataBlock> blocks;
  bool last = false;
  while (!last && offset + kHeaderBytes <= length && ReadAt(descriptor, offset, header)) {
    FlacMetadataBlock block;
    block.headerOffset = offset;
    block.type = header[0] & ~kLastBlockFlag & 0xFF;
    // The length is 24 bits, big-endian: header bytes 00 01 02 give 258.
    block.bytes = static_cast<std::uint32_t>(header[1]) << 16 | static_cast<std::uint32_t>(header[2]) << 8 | header[3];
    // Checked before the block is stored, so each returned block lies whole within the length
    // taken above.
    if (block.DataOffset() + block.bytes > length) break;
    blocks.push_back(block);
    last = (header[0] & kLastBlockFlag) != 0;
    offset = block.DataOffset() + block.bytes;
  }
  return blocks;
}

}  // namespace quorvane
