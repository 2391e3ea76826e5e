#include "media/Mp4CoverLayout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "media/ReadExactlyAt.h"

namespace quorvane {
namespace {

constexpr std::uint64_t kHeaderBytes = 8;
constexpr std::uint64_t kLargeHeaderBytes = 16;
// A `meta` box starts with a version and flags before its boxes.
constexpr std::uint64_t kMetaVersionBytes = 4;
// A `data` box's header, type and locale, before its value.
constexpr std::uint64_t kDataFieldsBytes = 16;
// The types of `data` box the tag library takes as covers: JPEG, PNG, BMP, GIF and unnamed.
constexpr std::array<std::uint32_t, 5> kCoverDataTypes = {13, 14, 27, 12, 0};

std::uint64_t BigEndian(const unsigned char* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

// The box whose header starts at `offset`, lying whole before `end`, its type put in `type`;
// none when there is no such box. A size of 0 (up to the end of what holds it) is taken for
// none: the boxes on the way to the covers each say their size.
std::optional<Mp4Box> ReadBox(int descriptor, std::uint64_t offset, std::uint64_t end, std::array<char, 4>& type) {
  if (offset > end || end - offset < kHeaderBytes) return std::nullopt;
  std::array<unsigned char, kLargeHeaderBytes> header{};
  if (!ReadExactlyAt(descriptor, offset, header.data(), kHeaderBytes)) return std::nullopt;
  std::memcpy(type.data(), header.data() + 4, type.size());
  Mp4Box box{offset, kHeaderBytes, BigEndian(header.data(), 4)};
  if (box.bytes == 1) {
    if (end - offset < kLargeHeaderBytes ||
        !ReadExactlyAt(descriptor, offset + kHeaderBytes, header.data() + kHeaderBytes, kLargeHeaderBytes - kHeaderBytes))
      return std::nullopt;
    box.headerBytes = kLargeHeaderBytes;
    box.bytes = BigEndian(header.data() + kHeaderBytes, 8);
  }
  if (box.bytes < box.headerBytes || box.bytes > end - offset) return std::nullopt;
  return box;
}

bool IsType(const std::array<char, 4>& type, std::string_view name) {
  return std::string_view(type.data(), type.size()) == name;
}

// The first box of type `name` among those that fill [from, end); none when one before it is
// not whole.
std::optional<Mp4Box> FindBox(int descriptor, std::uint64_t from, std::uint64_t end, std::string_view name) {
  std::array<char, 4> type{};
  for (std::uint64_t at = from; at < end;) {
    const auto box = ReadBox(descriptor, at, end, type);
    if (!box) return std::nullopt;
    if (IsType(type, name)) return box;
    at = box->End();
  }
  return std::nullopt;
}

// The images of a `covr` box, which must hold whole `data` boxes only, as the tag library
// reads them: those of another type it passes over.
std::optional<std::vector<Mp4CoverImage>> ReadCoverImages(int descriptor, const Mp4Box& cover) {
  std::vector<Mp4CoverImage> images;
  std::array<unsigned char, kDataFieldsBytes> fields{};
  for (std::uint64_t at = cover.ContentOffset(); at < cover.End();) {
    if (cover.End() - at < kDataFieldsBytes || !ReadExactlyAt(descriptor, at, fields.data(), fields.size()))
      return std::nullopt;
    const std::uint64_t bytes = BigEndian(fields.data(), 4);
    if (std::memcmp(fields.data() + 4, "data", 4) != 0 || bytes < kDataFieldsBytes || bytes > cover.End() - at)
      return std::nullopt;
    const auto dataType = static_cast<std::uint32_t>(BigEndian(fields.data() + 8, 4));
    if (std::find(kCoverDataTypes.begin(), kCoverDataTypes.end(), dataType) != kCoverDataTypes.end()) {
      images.push_back({dataType, at + kDataFieldsBytes, bytes - kDataFieldsBytes});
    }
    at += bytes;
  }
  return images;
}

// The item list of moov/udta/meta, where the tag library looks for it: in the first box of each
// name, behind the `meta` box's version when a `hdlr` box follows it, as libavformat finds it.
std::optional<Mp4Box> FindItemList(int descriptor, std::uint64_t fileBytes) {
  std::array<char, 4> type{};
  if (!ReadBox(descriptor, 0, fileBytes, type) || !IsType(type, "ftyp")) return std::nullopt;
  const auto movie = FindBox(descriptor, 0, fileBytes, "moov");
  if (!movie) return std::nullopt;
  const auto userData = FindBox(descriptor, movie->ContentOffset(), movie->End(), "udta");
  if (!userData) return std::nullopt;
  const auto meta = FindBox(descriptor, userData->ContentOffset(), userData->End(), "meta");
  if (!meta) return std::nullopt;
  const std::uint64_t boxesOffset = meta->ContentOffset() + kMetaVersionBytes;
  if (!ReadBox(descriptor, boxesOffset, meta->End(), type) || !IsType(type, "hdlr")) return std::nullopt;
  return FindBox(descriptor, boxesOffset, meta->End(), "ilst");
}

}  // namespace

std::uint64_t Mp4CoverLayout::CoverBoxBytes() const {
  std::uint64_t bytes = 0;
  for (const auto& box : coverBoxes) bytes += box.bytes;
  return bytes;
}

std::optional<Mp4CoverLayout> ReadMp4CoverLayout(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return std::nullopt;
  const auto itemList = FindItemList(descriptor, static_cast<std::uint64_t>(status.st_size));
  if (!itemList) return std::nullopt;
  Mp4CoverLayout layout;
  layout.itemList = *itemList;
  std::array<char, 4> type{};
  for (std::uint64_t at = itemList->ContentOffset(); at < itemList->End();) {
    const auto item = ReadBox(descriptor, at, itemList->End(), type);
    if (!item) return std::nullopt;
    at = item->End();
    if (!IsType(type, "covr")) continue;
    // The tag library reads an item's value from behind an 8-byte header.
    if (item->headerBytes != kHeaderBytes) return std::nullopt;
    auto images = ReadCoverImages(descriptor, *item);
    if (!images) return std::nullopt;
    layout.coverBoxes.push_back(*item);
    if (layout.images.empty()) layout.images = std::move(*images);
  }
  if (layout.coverBoxes.empty()) return std::nullopt;
  return layout;
}

}  // namespace quorvane
