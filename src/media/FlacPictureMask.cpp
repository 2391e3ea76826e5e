/*
 * Collects the header offsets of a file's picture blocks once, then patches the type byte in
 * buffers read from that file.
 */
#include "media/FlacPictureMask.h"

#include <algorithm>

#include "media/FlacMetadataBlocks.h"

namespace quorvane {
namespace {
constexpr unsigned char kLastBlockFlag = 0x80;
}  // namespace

FlacPictureMask FlacPictureMask::OfFile(int descriptor) {
  FlacPictureMask mask;
  for (const auto& block : ReadFlacMetadataBlocks(descriptor)) {
    if (block.type == FlacMetadataBlock::kPicture) mask.headerOffsets_.push_back(block.headerOffset);
  }
  return mask;
}

void FlacPictureMask::Apply(std::uint64_t position, unsigned char* bytes, std::size_t count) const {
  const std::uint64_t end = position + count;
  // The binary search relies on ascending offsets. For position 100 and count 50, a header at 120
  // changes bytes[20].
  for (auto offset = std::lower_bound(headerOffsets_.begin(), headerOffsets_.end(), position);
       offset != headerOffsets_.end() && *offset < end; ++offset) {
    unsigned char& type = bytes[*offset - position];
    // Keeping the flag still ends a reader's walk at the last block: 0x86 becomes 0x81.
    type = static_cast<unsigned char>((type & kLastBlockFlag) | FlacMetadataBlock::kPadding);
  }
}

}  // namespace quorvane
