#include "media/ApeTagLayout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "media/ReadExactlyAt.h"

namespace quorvane {
namespace {

constexpr std::string_view kIdentifier = "APETAGEX";
constexpr std::uint64_t kId3v1Bytes = 128;
constexpr std::uint32_t kHasHeaderFlag = 1u << 31;
constexpr std::size_t kMinKeyBytes = 2;
constexpr std::size_t kMaxKeyBytes = 255;
// An item's size and flags, then at least a one-byte key and its terminating zero: the
// smallest item the tag library reads.
constexpr std::uint64_t kItemHeaderBytes = 8;
constexpr std::uint64_t kSmallestItemBytes = 11;

std::uint32_t LittleEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool HasIdentifier(const unsigned char* bytes) {
  return std::memcmp(bytes, kIdentifier.data(), kIdentifier.size()) == 0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Where the file's content before any ID3v1 tag ends. "TAG" inside an APE tag's own footer or
// header (its identifier ends the file's last 131 bytes' first eight) is no ID3v1 tag.
std::uint64_t EndBeforeId3v1(int descriptor, std::uint64_t length) {
  if (length < kId3v1Bytes) return length;
  std::array<unsigned char, 3 + kIdentifier.size()> bytes{};
  if (length >= kId3v1Bytes + 3) {
    if (!ReadExactlyAt(descriptor, length - kId3v1Bytes - 3, bytes.data(), bytes.size())) return length;
    return std::memcmp(bytes.data() + 3, "TAG", 3) == 0 && !HasIdentifier(bytes.data()) ? length - kId3v1Bytes
                                                                                           : length;
  }
  if (!ReadExactlyAt(descriptor, length - kId3v1Bytes, bytes.data(), 3)) return length;
  return std::memcmp(bytes.data(), "TAG", 3) == 0 ? length - kId3v1Bytes : length;
}

// The keys the tag library takes: printable ASCII, and none of the other tags' identifiers.
bool IsKeyTaken(std::string_view key) {
  if (key.size() < kMinKeyBytes || key.size() > kMaxKeyBytes) return false;
  if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c <= 0x7E; })) return false;
  for (const std::string_view other : {"ID3", "TAG", "OGGS", "MP+"}) {
    if (SameIgnoringCase(key, other)) return false;
  }
  return true;
}

// Walks the item headers from the first on, as the tag library does, up to the item count or
// the first item that runs past the footer or whose key ends nowhere near.
std::vector<ApeTagItem> ReadItems(int descriptor, const ApeTagLayout& tag) {
  std::vector<ApeTagItem> items;
  std::uint64_t offset = tag.itemsOffset;
  std::array<unsigned char, kItemHeaderBytes + kMaxKeyBytes + 1> bytes{};
  for (std::uint32_t index = 0; index < tag.itemCount && offset + kSmallestItemBytes <= tag.footerOffset; ++index) {
    const auto available = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), tag.footerOffset - offset));
    if (!ReadExactlyAt(descriptor, offset, bytes.data(), available)) break;
    const unsigned char* keyStart = bytes.data() + kItemHeaderBytes;
    const unsigned char* readEnd = bytes.data() + available;
    const unsigned char* keyEnd = std::find(keyStart, readEnd, static_cast<unsigned char>(0));
    if (keyEnd == readEnd) break;
    ApeTagItem item;
    item.offset = offset;
    item.valueBytes = LittleEndian(bytes.data());
    item.flags = LittleEndian(bytes.data() + 4);
    item.key.assign(keyStart, keyEnd);
    if (item.End() > tag.footerOffset) break;
    offset = item.End();
    if (IsKeyTaken(item.key)) items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

bool IsApePictureName(std::string_view key) {
  constexpr std::string_view kCoverArt = "Cover Art";
  return SameIgnoringCase(key.substr(0, kCoverArt.size()), kCoverArt);
}

bool ApeTagItem::IsPicture() const { return IsBinary() && IsApePictureName(key); }

std::optional<ApeTagLayout> ReadApeTagLayout(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return std::nullopt;
  const auto length = static_cast<std::uint64_t>(status.st_size);
  const std::uint64_t end = EndBeforeId3v1(descriptor, length);
  if (end < ApeTagLayout::kHeaderBytes) return std::nullopt;
  ApeTagLayout tag;
  tag.footerOffset = end - ApeTagLayout::kHeaderBytes;
  if (!ReadExactlyAt(descriptor, tag.footerOffset, tag.footer.data(), tag.footer.size()) || !HasIdentifier(tag.footer.data()))
    return std::nullopt;
  // The size counts the items and the footer, not the header.
  const std::uint32_t tagBytes = LittleEndian(tag.footer.data() + 12);
  if (tagBytes <= ApeTagLayout::kHeaderBytes || tagBytes > end) return std::nullopt;
  tag.itemsOffset = end - tagBytes;
  tag.itemCount = LittleEndian(tag.footer.data() + 16);
  if ((LittleEndian(tag.footer.data() + 20) & kHasHeaderFlag) && tag.itemsOffset >= ApeTagLayout::kHeaderBytes) {
    std::array<unsigned char, ApeTagLayout::kHeaderBytes> header{};
    if (ReadExactlyAt(descriptor, tag.itemsOffset - header.size(), header.data(), header.size()) &&
        HasIdentifier(header.data()))
      tag.header = header;
  }
  tag.items = ReadItems(descriptor, tag);
  return tag;
}

}  // namespace quorvane
