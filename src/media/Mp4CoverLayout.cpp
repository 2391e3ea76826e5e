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
// How far into a `meta` box its `hdlr` box is looked for.
constexpr std::size_t kMetaLookAhead = 256;
// The boxes libavformat reads the boxes of (besides the file and `meta`) where an item list may
// lie; the walk goes no deeper than any real file's boxes and reads no more of them.
constexpr std::array<std::string_view, 8> kDescendedBoxes = {"moov", "trak", "udta", "mdia",
                                                             "minf", "stbl", "dinf", "edts"};
constexpr int kMostDepth = 8;
constexpr std::size_t kMostBoxesWalked = 65536;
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
// name, behind the `meta` box's version when a `hdlr` box follows it.
std::optional<Mp4Box> FindTagLibraryItemList(int descriptor, std::uint64_t fileBytes) {
  std::array<char, 4> type{};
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

// Where libavformat starts reading a `meta` box's boxes: at the `hdlr` box it finds by looking
// at every fourth byte for the name, whether a version comes first or not. It is looked for
// near the start only; a `meta` box without one there is not descended.
std::optional<std::uint64_t> MetaBoxesOffset(int descriptor, const Mp4Box& meta) {
  std::array<unsigned char, kMetaLookAhead> start{};
  const std::size_t bytes = static_cast<std::size_t>(std::min<std::uint64_t>(start.size(), meta.End() - meta.ContentOffset()));
  if (!ReadExactlyAt(descriptor, meta.ContentOffset(), start.data(), bytes)) return std::nullopt;
  for (std::size_t at = 4; at + 4 <= bytes; at += 4) {
    if (std::memcmp(start.data() + at, "hdlr", 4) == 0) return meta.ContentOffset() + at - 4;
  }
  return std::nullopt;
}

// Whether the box at `offset` says it runs to the end of what holds it (a size of 0), as the
// media data often does at a file's end: the last box of its level.
bool RunsToTheEnd(int descriptor, std::uint64_t offset) {
  std::array<unsigned char, 4> size{};
  return ReadExactlyAt(descriptor, offset, size.data(), size.size()) && BigEndian(size.data(), size.size()) == 0;
}

// Walks the boxes filling [from, end) as libavformat descends them, and adds each item list
// holding a `covr` box to `lists`; false when a box on the way is not whole or the walk grows
// past what any real file holds.
bool CollectItemLists(int descriptor, std::uint64_t from, std::uint64_t end, int depth, std::size_t& boxesLeft,
                      std::vector<Mp4ItemList>& lists) {
  if (depth > kMostDepth) return true;
  std::array<char, 4> type{};
  for (std::uint64_t at = from; at < end;) {
    if (boxesLeft-- == 0) return false;
    const auto box = ReadBox(descriptor, at, end, type);
    if (!box) return RunsToTheEnd(descriptor, at);
    at = box->End();
    if (IsType(type, "ilst")) {
      Mp4ItemList list{*box, {}};
      for (std::uint64_t item = box->ContentOffset(); item < box->End();) {
        if (boxesLeft-- == 0) return false;
        const auto itemBox = ReadBox(descriptor, item, box->End(), type);
        if (!itemBox) return false;
        item = itemBox->End();
        if (IsType(type, "covr")) list.coverBoxes.push_back(*itemBox);
      }
      if (!list.coverBoxes.empty()) lists.push_back(std::move(list));
    } else if (IsType(type, "meta")) {
      const auto boxes = MetaBoxesOffset(descriptor, *box);
      if (boxes && !CollectItemLists(descriptor, *boxes, box->End(), depth + 1, boxesLeft, lists)) return false;
    } else if (std::find(kDescendedBoxes.begin(), kDescendedBoxes.end(), std::string_view(type.data(), type.size())) !=
               kDescendedBoxes.end()) {
      if (!CollectItemLists(descriptor, box->ContentOffset(), box->End(), depth + 1, boxesLeft, lists)) return false;
    }
  }
  return true;
}

}  // namespace

std::uint64_t Mp4ItemList::CoverBoxBytes() const {
  std::uint64_t bytes = 0;
  for (const auto& box : coverBoxes) bytes += box.bytes;
  return bytes;
}

std::optional<Mp4CoverLayout> ReadMp4CoverLayout(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return std::nullopt;
  const auto fileBytes = static_cast<std::uint64_t>(status.st_size);
  std::array<char, 4> type{};
  if (!ReadBox(descriptor, 0, fileBytes, type) || !IsType(type, "ftyp")) return std::nullopt;
  Mp4CoverLayout layout;
  std::size_t boxesLeft = kMostBoxesWalked;
  if (!CollectItemLists(descriptor, 0, fileBytes, 0, boxesLeft, layout.itemLists) || layout.itemLists.empty())
    return std::nullopt;
  const auto tagLibraryList = FindTagLibraryItemList(descriptor, fileBytes);
  const auto isTagLibraryList = [&](const Mp4ItemList& list) {
    return tagLibraryList && list.box.offset == tagLibraryList->offset;
  };
  const bool tagLibrarySeesCovers =
      std::any_of(layout.itemLists.begin(), layout.itemLists.end(), isTagLibraryList);
  for (const auto& list : layout.itemLists) {
    if (tagLibrarySeesCovers && !isTagLibraryList(list)) continue;
    for (const auto& cover : list.coverBoxes) {
      // The tag library reads an item's value from behind an 8-byte header.
      if (tagLibrarySeesCovers && cover.headerBytes != kHeaderBytes) return std::nullopt;
      auto images = ReadCoverImages(descriptor, cover);
      if (!images) return std::nullopt;
      // The tag library takes the first box's; libavformat every box's.
      if (!tagLibrarySeesCovers) {
        layout.images.insert(layout.images.end(), images->begin(), images->end());
      } else if (layout.images.empty()) {
        layout.images = std::move(*images);
      }
    }
  }
  return layout;
}

}  // namespace quorvane
