#include "media/OggCommentLayout.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "media/Base64.h"
#include "media/PictureBudget.h"
#include "media/ReadExactlyAt.h"

namespace quorvane {
namespace {

using namespace std::string_view_literals;

constexpr std::uint64_t kLengthBytes = 4;
// A packet counting more comments than this is taken for damaged, and read as it is.
constexpr std::uint32_t kMostComments = 50000;
constexpr std::string_view kPictureBlockKey = "METADATA_BLOCK_PICTURE="sv;
constexpr std::string_view kCoverArtKey = "COVERART="sv;
// A FLAC picture block's fields before its MIME type (type and the MIME type's length) and
// behind its description (width, height, depth, colours and the data's length), and the
// fewest bytes the tag library takes for a block.
constexpr std::uint64_t kTypeAndMimeLengthBytes = 8;
constexpr std::uint64_t kTrailingFieldBytes = 20;
constexpr std::uint64_t kLeastBlockBytes = 32;

std::uint32_t LittleEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// Reads the comment packet by its own offsets, page by page.
class PacketReader {
 public:
  PacketReader(int descriptor, const OggCommentLayout& layout) : descriptor_(descriptor), layout_(layout) {}

  std::optional<std::string> Bytes(std::uint64_t offset, std::uint64_t count) const {
    if (offset > layout_.packetBytes || count > layout_.packetBytes - offset) return std::nullopt;
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    for (const auto& range : layout_.FileRanges(offset, count)) {
      if (!ReadExactlyAt(descriptor_, range.offset, bytes.data() + filled, range.bytes)) return std::nullopt;
      filled += range.bytes;
    }
    return bytes;
  }

  std::optional<std::uint32_t> Number(std::uint64_t offset) const {
    const auto bytes = Bytes(offset, kLengthBytes);
    if (!bytes) return std::nullopt;
    return LittleEndian(reinterpret_cast<const unsigned char*>(bytes->data()));
  }

 private:
  int descriptor_;
  const OggCommentLayout& layout_;
};

// The first `count` bytes the picture's base64 text encodes; none when the text does not
// encode that many, as the tag library would decode it.
std::optional<std::string> DecodedPrefix(const PacketReader& packet, const OggPictureComment& picture,
                                         std::uint64_t count) {
  const std::uint64_t chars = std::min(picture.valueBytes, (count + 2) / 3 * 4);
  const auto text = packet.Bytes(picture.valueOffset, chars);
  if (!text) return std::nullopt;
  // A '=' ends the tag library's decoding: before the text's end it makes the whole of it none.
  if (chars < picture.valueBytes && text->find('=') != std::string::npos) return std::nullopt;
  auto bytes = DecodeBase64(*text);
  if (!bytes || bytes->size() < count) return std::nullopt;
  return bytes;
}

// The fields of a picture block, as the tag library reads them from the decoded block of
// `blockBytes`; false when it would take the block for no picture. A block whose MIME type
// and description alone take more than any output carries is `tooLarge`: they are not read.
bool ReadBlockFields(const PacketReader& packet, OggPictureComment& picture, std::uint64_t blockBytes,
                     bool& tooLarge) {
  if (blockBytes < kLeastBlockBytes) return false;
  auto fields = DecodedPrefix(packet, picture, kTypeAndMimeLengthBytes);
  if (!fields) return false;
  const std::uint64_t mimeBytes = BigEndian(*fields, 4);
  if (kTypeAndMimeLengthBytes + mimeBytes + kLengthBytes + kTrailingFieldBytes > blockBytes) return false;
  tooLarge = mimeBytes > kCarriedPictureBytes;
  if (tooLarge) return false;
  const std::uint64_t descriptionAt = kTypeAndMimeLengthBytes + mimeBytes + kLengthBytes;
  fields = DecodedPrefix(packet, picture, descriptionAt);
  if (!fields) return false;
  const std::uint64_t descriptionBytes = BigEndian(*fields, descriptionAt - kLengthBytes);
  if (descriptionAt + descriptionBytes + kTrailingFieldBytes > blockBytes) return false;
  tooLarge = mimeBytes + descriptionBytes > kCarriedPictureBytes;
  if (tooLarge) return false;
  const std::uint64_t dataAt = descriptionAt + descriptionBytes + kTrailingFieldBytes;
  fields = DecodedPrefix(packet, picture, dataAt);
  if (!fields) return false;
  picture.dataBytes = BigEndian(*fields, dataAt - kLengthBytes);
  if (dataAt + picture.dataBytes > blockBytes) return false;
  picture.type = static_cast<int>(BigEndian(*fields, 0));
  picture.mimeType = fields->substr(kTypeAndMimeLengthBytes, mimeBytes);
  picture.description = fields->substr(descriptionAt, descriptionBytes);
  return true;
}

// The comment of `bytes` (its length field's included) at `offset` as a picture the tag
// library would take; none for another comment, or for a picture too large to tell of (see
// ReadBlockFields).
std::optional<OggPictureComment> ReadPictureComment(const PacketReader& packet, std::uint64_t offset,
                                                    std::uint64_t bytes, bool& tooLarge) {
  const std::uint64_t fieldBytes = bytes - kLengthBytes;
  const auto key = packet.Bytes(offset + kLengthBytes, std::min<std::uint64_t>(fieldBytes, kPictureBlockKey.size()));
  if (!key) return std::nullopt;
  OggPictureComment picture;
  picture.offset = offset;
  picture.bytes = bytes;
  if (SameIgnoringCase(*key, kPictureBlockKey)) {
    picture.valueOffset = offset + kLengthBytes + kPictureBlockKey.size();
  } else if (SameIgnoringCase(key->substr(0, kCoverArtKey.size()), kCoverArtKey)) {
    picture.pictureBlock = false;
    picture.valueOffset = offset + kLengthBytes + kCoverArtKey.size();
  } else {
    return std::nullopt;
  }
  picture.valueBytes = offset + bytes - picture.valueOffset;
  if (picture.valueBytes < 4) return std::nullopt;
  const auto lastTwo = packet.Bytes(picture.valueOffset + picture.valueBytes - 2, 2);
  const auto decodedBytes = lastTwo ? Base64DecodedBytes(picture.valueBytes, *lastTwo) : std::nullopt;
  if (!decodedBytes) return std::nullopt;
  if (!picture.pictureBlock) {
    picture.mimeType = "image/";
    picture.dataBytes = *decodedBytes;
    return picture;
  }
  if (!ReadBlockFields(packet, picture, *decodedBytes, tooLarge)) return std::nullopt;
  return picture;
}

// The pages from `offset` that carry the packet starting there, to the one it ends on.
bool ReadPacketPages(int descriptor, std::uint64_t offset, std::uint32_t serial, OggCommentLayout& layout) {
  for (;;) {
    auto page = ReadOggPage(descriptor, offset);
    if (!page || page->Serial() != serial || (page->Flags() & OggPage::kFirst) != 0) return false;
    const bool continued = (page->Flags() & OggPage::kContinued) != 0;
    if (continued != !layout.pages.empty() || (page->Flags() & OggPage::kLast) != 0) return false;
    layout.pageStarts.push_back(layout.packetBytes);
    offset = page->End();
    layout.pages.push_back(std::move(*page));
    const auto& lacing = layout.pages.back().lacing;
    for (std::size_t i = 0; i < lacing.size(); ++i) {
      layout.packetBytes += lacing[i];
      if (lacing[i] < OggPage::kLacingContinues) {
        layout.endSegment = i;
        return true;
      }
    }
  }
}

// The comments of the packet: the count's place, and the pictures the tag library would take.
bool ReadComments(int descriptor, std::string_view magic, OggCommentLayout& layout) {
  const PacketReader packet(descriptor, layout);
  if (packet.Bytes(0, magic.size()) != std::string(magic)) return false;
  const auto vendorBytes = packet.Number(magic.size());
  if (!vendorBytes) return false;
  layout.countOffset = magic.size() + kLengthBytes + *vendorBytes;
  const auto count = packet.Number(layout.countOffset);
  if (!count || *count > kMostComments) return false;
  layout.count = *count;
  std::uint64_t at = layout.countOffset + kLengthBytes;
  for (std::uint32_t i = 0; i < layout.count; ++i) {
    const auto fieldBytes = packet.Number(at);
    if (!fieldBytes || *fieldBytes > layout.packetBytes - at - kLengthBytes) return false;
    const std::uint64_t bytes = kLengthBytes + *fieldBytes;
    bool tooLarge = false;
    if (auto picture = ReadPictureComment(packet, at, bytes, tooLarge)) layout.pictures.push_back(std::move(*picture));
    if (tooLarge) return false;
    at += bytes;
  }
  return true;
}

// Whether every byte of the page's payload lies in pictures passed over.
bool PassedOverWhole(const OggCommentLayout& layout, std::size_t index) {
  if (index + 1 == layout.pages.size()) return false;  // it carries what follows the packet too
  const std::uint64_t start = layout.pageStarts[index];
  const std::uint64_t end = layout.pageStarts[index + 1];
  for (const auto* picture : layout.PassedOver()) {
    if (picture->offset <= start && end <= picture->offset + picture->bytes) return true;
  }
  return false;
}

}  // namespace

std::vector<FileRange> OggCommentLayout::FileRanges(std::uint64_t packetOffset, std::uint64_t bytes) const {
  std::vector<FileRange> ranges;
  auto index = static_cast<std::size_t>(std::upper_bound(pageStarts.begin(), pageStarts.end(), packetOffset) -
                                        pageStarts.begin() - 1);
  while (bytes > 0 && index < pages.size()) {
    const std::uint64_t within = packetOffset - pageStarts[index];
    const std::uint64_t pageEnd = index + 1 < pages.size() ? pageStarts[index + 1] : packetBytes;
    const std::uint64_t taken = std::min(bytes, pageEnd - packetOffset);
    if (taken > 0) ranges.push_back({pages[index].PayloadOffset() + within, taken});
    packetOffset += taken;
    bytes -= taken;
    ++index;
  }
  return ranges;
}

FileRange OggCommentLayout::Trailing() const {
  const OggPage& last = pages.back();
  const std::uint64_t offset = last.PayloadOffset() + (packetBytes - pageStarts.back());
  return {offset, last.End() - offset};
}

std::vector<unsigned char> OggCommentLayout::TrailingLacing() const {
  const auto& lacing = pages.back().lacing;
  return {lacing.begin() + static_cast<std::ptrdiff_t>(endSegment) + 1, lacing.end()};
}

std::vector<const OggPictureComment*> OggCommentLayout::PassedOver() const {
  std::vector<const OggPictureComment*> passedOver;
  for (const auto& picture : pictures) {
    if (!picture.carried) passedOver.push_back(&picture);
  }
  return passedOver;
}

std::optional<OggCommentLayout> ReadOggCommentLayout(int descriptor) {
  const auto first = ReadOggPage(descriptor, 0);
  if (!first || (first->Flags() & (OggPage::kFirst | OggPage::kContinued)) != OggPage::kFirst) return std::nullopt;
  // The identification packet fills the first page alone.
  if (!first->HoldsOnePacketAlone()) return std::nullopt;
  std::string identification(std::min<std::uint64_t>(8, first->PayloadBytes()), '\0');
  if (!ReadExactlyAt(descriptor, first->PayloadOffset(), identification.data(), identification.size()))
    return std::nullopt;
  std::string_view magic;
  if (identification == "OpusHead") {
    magic = "OpusTags"sv;
  } else if (identification.compare(0, 7, "\x01vorbis") == 0) {
    magic = "\x03vorbis"sv;
  } else {
    return std::nullopt;
  }

  OggCommentLayout layout;
  if (!ReadPacketPages(descriptor, first->End(), first->Serial(), layout)) return std::nullopt;
  if (!ReadComments(descriptor, magic, layout)) return std::nullopt;
  PictureBudget budget;
  for (auto& picture : layout.pictures) {
    picture.carried = budget.Admit(picture.mimeType, picture.description.size(), picture.dataBytes);
  }
  if (layout.PassedOver().empty()) return layout;
  // The pages whose bytes are shown are written anew with their checksums: a damaged one is
  // shown as it is instead.
  for (std::size_t i = 0; i < layout.pages.size(); ++i) {
    if (!PassedOverWhole(layout, i) && !OggChecksumHolds(descriptor, layout.pages[i])) return std::nullopt;
  }
  return layout;
}

}  // namespace quorvane
