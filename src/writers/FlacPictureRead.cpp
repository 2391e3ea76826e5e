/*
 * Collects the embedded pictures of native and Ogg FLAC files. The two public functions open the
 * file, list for each picture block the stretches of the file that hold its data, and hand those
 * lists to ReadPictures, which parses block after block through a BlockCursor. The containers
 * differ just in how the stretches are found: one per block in a native stream, possibly several
 * in an Ogg stream. The descriptor belongs to the public function's RegularFile, which therefore
 * has to live until ReadPictures returns.
 */
#include "writers/FlacPictureRead.h"

#include <taglib/tstring.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "media/FileRange.h"
#include "media/FlacMetadataBlocks.h"
#include "media/OggFlacLayout.h"
#include "media/PictureBudget.h"
#include "media/ReadExactlyAt.h"
#include "media/RegularFile.h"

namespace quorvane {
namespace {

// The fields of a picture block around its MIME type and description: type and MIME type
// length; description length; width, height, depth, colours and data length.
constexpr std::uint64_t kLeadingFieldBytes = 8;
constexpr std::uint64_t kLengthBytes = 4;
constexpr std::uint64_t kTrailingFieldBytes = 20;

// Reads a picture block's fields in order from the stretches of the file that hold its data,
// never past the block's end.
class BlockCursor {
 public:
  // Keeps a reference to the ranges, not a copy, so the list must outlive the cursor.
  BlockCursor(int descriptor, const std::vector<FileRange>& data) : descriptor_(descriptor), data_(data) {
    for (const auto& range : data_) left_ += range.bytes;
  }

  // The count is checked before the buffer is made, so a false length of nearly 4 GiB in a small
  // block allocates nothing; Read then refuses that same count.
  std::optional<std::string> Bytes(std::uint64_t count) {
    std::string bytes(Fits(count) ? count : 0, '\0');
    if (!Read(bytes.data(), count)) return std::nullopt;
    return bytes;
  }

  std::optional<std::vector<std::uint8_t>> Data(std::uint64_t count) {
    std::vector<std::uint8_t> data(Fits(count) ? count : 0);
    if (!Read(data.data(), count)) return std::nullopt;
    return data;
  }

  std::optional<std::uint32_t> Number() {
    const auto bytes = Bytes(kLengthBytes);
    if (!bytes) return std::nullopt;
    return BigEndian(*bytes, 0);
  }

  bool Fits(std::uint64_t count) const { return count <= left_; }

  static std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + kLengthBytes; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
  }

 private:
  // Copies across range borders: with ranges of 10 and 30 bytes, a first read of 16 takes 10 from
  // one, steps on and takes 6 from the other. As count never exceeds left_, index_ stays within
  // data_ while the loop runs.
  bool Read(void* into, std::uint64_t count) {
    if (!Fits(count)) return false;
    auto* bytes = static_cast<unsigned char*>(into);
    while (count > 0) {
      const FileRange& range = data_[index_];
      const std::uint64_t taken = std::min(count, range.bytes - within_);
      if (!ReadExactlyAt(descriptor_, range.offset + within_, bytes, taken)) return false;
      bytes += taken;
      count -= taken;
      left_ -= taken;
      within_ += taken;
      if (within_ == range.bytes) {
        ++index_;
        within_ = 0;
      }
    }
    return true;
  }

  int descriptor_;
  const std::vector<FileRange>& data_;
  std::size_t index_ = 0;
  std::uint64_t within_ = 0;
  std::uint64_t left_ = 0;
};

std::string Utf8(const std::string& bytes) {
  return TagLib::String(TagLib::ByteVector(bytes.data(), static_cast<unsigned>(bytes.size())), TagLib::String::UTF8)
      .to8Bit(true);
}

std::optional<EmbeddedPicture> ReadPicture(int descriptor, const std::vector<FileRange>& block, PictureBudget& budget) {
  BlockCursor cursor(descriptor, block);
  const auto leading = cursor.Bytes(kLeadingFieldBytes);
  if (!leading) return std::nullopt;
  const auto mimeType = cursor.Bytes(BlockCursor::BigEndian(*leading, kLengthBytes));
  // Each field is read only if the one before it was, so the single test of `trailing` covers a
  // failure anywhere in the chain.
  const auto descriptionBytes = mimeType ? cursor.Number() : std::nullopt;
  const auto description = descriptionBytes ? cursor.Bytes(*descriptionBytes) : std::nullopt;
  const auto trailing = description ? cursor.Bytes(kTrailingFieldBytes) : std::nullopt;
  if (!trailing) return std::nullopt;
  // The data length is the last of the five numbers, at byte 16 of the 20.
  const std::uint32_t dataBytes = BlockCursor::BigEndian(*trailing, kTrailingFieldBytes - kLengthBytes);
  if (!cursor.Fits(dataBytes)) return std::nullopt;

  EmbeddedPicture picture;
  picture.mimeType = Utf8(*mimeType);
  picture.type = static_cast<int>(BlockCursor::BigEndian(*leading, 0));
  picture.description = Utf8(*description);
  // A refused picture still goes to the caller with its type and texts, but its data are not read.
  // The length was held against the block first, so one that overruns its block never reaches the
  // budget.
  if (!budget.Admit(picture.mimeType, picture.description.size(), dataBytes)) {
    picture.unreadBytes = dataBytes;
    return picture;
  }
  auto data = cursor.Data(dataBytes);
  if (!data) return std::nullopt;
  picture.data = std::move(*data);
  return picture;
}

// The pictures of the picture blocks whose data lie in `blocks`, in order.
std::vector<EmbeddedPicture> ReadPictures(int descriptor, const std::vector<std::vector<FileRange>>& blocks) {
  // One budget serves all the file's pictures; made inside the loop, it would judge each picture
  // alone.
  PictureBudget budget;
  std::vector<EmbeddedPicture> pictures;
  for (const auto& block : blocks) {
    if (auto picture = ReadPicture(descriptor, block, budget)) pictures.push_back(std::move(*picture));
  }
  return pictures;
}

}  // namespace

std::vector<EmbeddedPicture> ReadFlacPictures(const std::string& path) {
  const RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) return {};
  std::vector<std::vector<FileRange>> blocks;
  for (const auto& block : ReadFlacMetadataBlocks(file.Descriptor())) {
    if (block.type == FlacMetadataBlock::kPicture) blocks.push_back({{block.DataOffset(), block.bytes}});
  }
  return ReadPictures(file.Descriptor(), blocks);
}

std::vector<EmbeddedPicture> ReadOggFlacPictures(const std::string& path) {
  const RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) return {};
  const auto layout = ReadOggFlacLayout(file.Descriptor());
  if (!layout) return {};
  std::vector<std::vector<FileRange>> blocks;
  for (const auto& block : layout->blocks) {
    if (block.Type() == FlacMetadataBlock::kPicture) blocks.push_back(block.data);
  }
  return ReadPictures(file.Descriptor(), blocks);
}

}  // namespace quorvane
