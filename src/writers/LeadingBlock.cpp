/*
 * Measures the metadata block at the front of an MP3 or ASF file from its first 24 bytes, and
 * compares two such measurements to tell a resized block from a change in the rest.
 */
#include "writers/LeadingBlock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "writers/FileDescriptor.h"
#include "writers/FormatLookup.h"

namespace quorvane {
namespace {

std::uint64_t Id3v2Bytes(const std::array<std::uint8_t, 24>& head) {
  if (head[0] != 'I' || head[1] != 'D' || head[2] != '3') return 0;
  // Each size byte carries 7 bits, highest first, and the header isn't counted: 0, 0, 2, 1 gives 2
  // × 128 + 1 = 257, so the block takes 267 bytes, or 277 with a footer.
  const std::uint64_t size = static_cast<std::uint64_t>(head[6] & 0x7F) << 21 |
                             static_cast<std::uint64_t>(head[7] & 0x7F) << 14 |
                             static_cast<std::uint64_t>(head[8] & 0x7F) << 7 | (head[9] & 0x7F);
  const bool hasFooter = (head[5] & 0x10) != 0;
  return 10 + size + (hasFooter ? 10 : 0);
}

// The header object's size follows its 16-byte GUID.
std::uint64_t AsfHeaderBytes(const std::array<std::uint8_t, 24>& head) {
  // Little-endian, so the loop runs from byte 23 down to byte 16.
  std::uint64_t size = 0;
  for (int i = 7; i >= 0; --i) size = size << 8 | head[16 + static_cast<std::size_t>(i)];
  return size;
}

}  // namespace

std::optional<LeadingBlock> ReadLeadingBlock(const std::string& path, int outputFormat) {
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || fstat(file.get(), &info) != 0) return std::nullopt;
  std::array<std::uint8_t, 24> head{};
  const ssize_t read = pread(file.get(), head.data(), head.size(), 0);
  if (read < 0) return std::nullopt;
  LeadingBlock block;
  block.fileBytes = static_cast<std::uint64_t>(info.st_size);
  // A file too short for its header keeps a block size of 0.
  if (outputFormat == FormatCode::Mp3 && read >= 10) block.blockBytes = Id3v2Bytes(head);
  if (outputFormat == FormatCode::Wma && read == static_cast<ssize_t>(head.size())) block.blockBytes = AsfHeaderBytes(head);
  return block;
}

// 1000 of 51000 bytes before and 3000 of 53000 after both leave 50000, so the result is true; an
// after-file cut to 52000 leaves 49000. The second test rejects a block larger than its file,
// where the unsigned difference wraps.
bool OnlyTheLeadingBlockChanged(const LeadingBlock& before, const LeadingBlock& after) {
  return before.fileBytes - before.blockBytes == after.fileBytes - after.blockBytes &&
         after.blockBytes <= after.fileBytes;
}

}  // namespace quorvane
