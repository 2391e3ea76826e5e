#pragma once
#include <cstdint>
#include <vector>

namespace quorvane {

// One metadata block of a FLAC stream, as its four-byte header describes it.
struct FlacMetadataBlock {
  static constexpr unsigned kPadding = 1;
  static constexpr unsigned kPicture = 6;

  std::uint64_t headerOffset = 0;  // in the file
  unsigned type = 0;
  std::uint32_t bytes = 0;  // after the header

  std::uint64_t DataOffset() const { return headerOffset + 4; }
};

// The metadata blocks of a native FLAC stream (behind any ID3v2 tags it starts with), in file
// order, read header by header: a block's data is never read. The walk stops at the last
// block or at a block that runs past the file's end, which is left out. Empty when the file
// is no FLAC stream.
std::vector<FlacMetadataBlock> ReadFlacMetadataBlocks(int descriptor);

}  // namespace quorvane
