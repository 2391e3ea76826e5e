#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane {

// The bytes of the blocks that saving a file's tags rewrites, and the file's length: an MP3's
// ID3v2 tag and ID3v1 block (0 when it has none), an ASF file's header object, a FLAC file's metadata blocks,
// an Ogg Vorbis or Opus file's header pages, an MP4 file's movie atom (wherever it sits). Saving
// tags rewrites that block and moves the rest of the file by the difference, so comparing both
// before and after a save shows whether it really happened in full: a write cut short by a full
// disk leaves another length. Empty when the file can't be read or has no such block.
struct TagBlock {
  std::uint64_t blockBytes = 0;
  std::uint64_t fileBytes = 0;
};
std::optional<TagBlock> ReadTagBlock(const std::string& path, int outputFormat);

// True when `after` is `before` with only its tag block changed in size.
bool OnlyTheTagBlockChanged(const TagBlock& before, const TagBlock& after);

}  // namespace quorvane
