#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane {

// The bytes a file's leading metadata block takes (an MP3's ID3v2 tag, 0 when it has none;
// an ASF file's header object), and the file's length. Saving tags rewrites that block and
// moves the rest of the file by the difference, so comparing both before and after a save
// shows whether it really happened in full: a write cut short by a full disk leaves another
// length. Empty when the file can't be read.
struct LeadingBlock {
  std::uint64_t blockBytes = 0;
  std::uint64_t fileBytes = 0;
};
std::optional<LeadingBlock> ReadLeadingBlock(const std::string& path, int outputFormat);

// True when `after` is `before` with only its leading block changed in size.
bool OnlyTheLeadingBlockChanged(const LeadingBlock& before, const LeadingBlock& after);

}  // namespace quorvane
