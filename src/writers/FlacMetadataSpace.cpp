#include "writers/FlacMetadataSpace.h"

#include <fcntl.h>
#include <unistd.h>

#include <taglib/flacpicture.h>
#include <taglib/xiphcomment.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "media/FileDescriptor.h"

namespace quorvane {
namespace {

constexpr std::uint8_t kLastBlock = 0x80;
constexpr std::uint8_t kPadding = 1;
constexpr std::uint8_t kVorbisComment = 4;
constexpr std::uint8_t kPicture = 6;
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kLongestBlock = 0xFFFFFF;

bool ReadAt(int file, std::uint8_t* bytes, std::size_t size, off_t at) {
  return pread(file, bytes, size, at) == static_cast<ssize_t>(size);
}

// The blocks that stay as they are (STREAMINFO, a seek table, an application's), each with its
// header, and where the audio begins; nothing when the file is no FLAC stream.
struct MetadataLayout {
  std::vector<std::uint8_t> kept;
  std::size_t audioStart = 0;
};

std::optional<MetadataLayout> ReadLayout(int file) {
  std::uint8_t bytes[kHeaderSize];
  if (!ReadAt(file, bytes, kHeaderSize, 0) || std::string(bytes, bytes + 4) != "fLaC") return std::nullopt;
  MetadataLayout layout;
  std::size_t at = 4;
  for (bool last = false; !last;) {
    if (!ReadAt(file, bytes, kHeaderSize, static_cast<off_t>(at))) return std::nullopt;
    last = (bytes[0] & kLastBlock) != 0;
    const std::uint8_t type = bytes[0] & ~kLastBlock;
    const std::size_t length = std::size_t{bytes[1]} << 16 | std::size_t{bytes[2]} << 8 | bytes[3];
    if (type != kPadding && type != kVorbisComment && type != kPicture) {
      std::vector<std::uint8_t> block(kHeaderSize + length);
      if (!ReadAt(file, block.data(), block.size(), static_cast<off_t>(at))) return std::nullopt;
      block[0] &= static_cast<std::uint8_t>(~kLastBlock);
      layout.kept.insert(layout.kept.end(), block.begin(), block.end());
    }
    at += kHeaderSize + length;
  }
  layout.audioStart = at;
  return layout;
}

void AppendBlock(std::vector<std::uint8_t>& out, std::uint8_t type, const TagLib::ByteVector& data) {
  const std::size_t length = data.size();
  out.insert(out.end(), {type, static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 8),
                         static_cast<std::uint8_t>(length)});
  out.insert(out.end(), data.begin(), data.end());
}

// The metadata blocks to write, padded to `room` bytes; nothing when they don't fit.
std::optional<std::vector<std::uint8_t>> Fitted(TagLib::FLAC::File& file, MetadataLayout layout, std::size_t room) {
  std::vector<std::uint8_t> blocks = std::move(layout.kept);
  if (blocks.empty()) return std::nullopt;  // no STREAMINFO
  const TagLib::ByteVector comment = file.xiphComment(true)->render(false);
  if (comment.size() > kLongestBlock) return std::nullopt;
  AppendBlock(blocks, kVorbisComment, comment);
  for (TagLib::FLAC::Picture* picture : file.pictureList()) {
    const TagLib::ByteVector data = picture->render();
    if (data.size() > kLongestBlock) return std::nullopt;
    AppendBlock(blocks, kPicture, data);
  }
  // A padding block needs its header: the room left is filled exactly or with room to spare.
  if (blocks.size() + kHeaderSize > room) return std::nullopt;
  const std::size_t padding = room - blocks.size() - kHeaderSize;
  if (padding > kLongestBlock) return std::nullopt;
  AppendBlock(blocks, kPadding, TagLib::ByteVector(static_cast<unsigned>(padding), '\0'));
  // The last block says so.
  std::size_t at = 0;
  std::size_t lastHeader = 0;
  while (at < blocks.size()) {
    lastHeader = at;
    at += kHeaderSize + (std::size_t{blocks[at + 1]} << 16 | std::size_t{blocks[at + 2]} << 8 | blocks[at + 3]);
  }
  blocks[lastHeader] |= kLastBlock;
  return blocks;
}

}  // namespace

bool SaveFlacMetadata(TagLib::FLAC::File& file) {
  // TagLib takes ID3 tags out of a FLAC file as it saves; such a file is left to it.
  if (file.hasID3v1Tag() || file.hasID3v2Tag()) return file.save();
  FileDescriptor output(open(file.name(), O_RDWR | O_CLOEXEC));
  if (output.get() < 0) return file.save();
  const auto layout = ReadLayout(output.get());
  if (!layout) return file.save();
  const std::size_t room = layout->audioStart - 4;
  const auto blocks = Fitted(file, *layout, room);
  if (!blocks) return file.save();
  const bool written = pwrite(output.get(), blocks->data(), blocks->size(), 4) == static_cast<ssize_t>(blocks->size());
  return output.Close() && written;
}

}  // namespace quorvane
