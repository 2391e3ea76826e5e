/*
 * Builds the pages that replace a comment packet's own once the pictures not carried are cut out.
 * PagesWithoutPassedOverPictures works out the shortened packet's lacing first, then gives each
 * page as many bytes of PacketParts' list as its lacing values add up to, so both must describe
 * the same bytes in the same order. Kept bytes stay references into the file; the comment count
 * alone is held as new bytes. AddOggChecksum reads the referenced bytes back, and so comes last
 * for each page.
 */
#include "media/OggCommentPages.h"

#include <algorithm>

#include "media/OggCrc.h"
#include "media/OggPartCutter.h"
#include "media/ReadExactlyAt.h"

namespace quorvane {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// The new packet's bytes, then what followed it, as parts to be cut into pages.
std::vector<OggPagePart> PacketParts(const OggCommentLayout& layout) {
  std::vector<OggPagePart> parts;
  const auto addFile = [&](std::uint64_t from, std::uint64_t to) {
    for (const auto& range : layout.FileRanges(from, to - from)) parts.push_back({range, {}});
  };
  addFile(0, layout.countOffset);
  const auto passedOver = layout.PassedOver();
  std::string count(4, '\0');
  PutLittleEndian(count, 0, layout.count - static_cast<std::uint32_t>(passedOver.size()));
  parts.push_back({{}, std::move(count)});
  // Pictures come in packet order, so the kept stretches lie between them. Two that touch, say 50
  // bytes at 100 and the next at 150, give an empty stretch from 150 to 150, for which FileRanges
  // returns nothing.
  std::uint64_t from = layout.countOffset + 4;
  for (const auto* picture : passedOver) {
    addFile(from, picture->offset);
    from = picture->offset + picture->bytes;
  }
  addFile(from, layout.packetBytes);
  if (layout.Trailing().bytes > 0) parts.push_back({layout.Trailing(), {}});
  return parts;
}

}  // namespace

std::optional<std::vector<OggRewrittenPage>> PagesWithoutPassedOverPictures(int descriptor,
                                                                            const OggCommentLayout& layout) {
  // A picture's size includes its length field, so its whole comment goes. The count is rewritten
  // in its 4 bytes and changes no size.
  std::uint64_t packetBytes = layout.packetBytes;
  for (const auto* picture : layout.PassedOver()) packetBytes -= picture->bytes;
  // The packet's lacing: 255 for each whole 255 bytes, then what is left (0 or more).
  const std::uint64_t wholeSegments = packetBytes / OggPage::kLacingContinues;
  // A packet of 510 bytes laces as 255, 255, 0: without the closing 0 it would run on into the
  // next packet.
  const auto lastSegment = static_cast<unsigned char>(packetBytes % OggPage::kLacingContinues);
  const std::uint64_t packetSegments = wholeSegments + 1;
  const auto trailing = layout.TrailingLacing();
  // The last page holds the packet's end and all that followed it; the pages before it hold
  // 255 bytes in each segment, so each ends on a packet that continues.
  const std::uint64_t lastPageSegments =
      std::min<std::uint64_t>(packetSegments, OggPage::kMostSegments - trailing.size());
  std::vector<std::vector<unsigned char>> lacings;
  // With 600 packet segments and 10 trailing ones, the last page takes 245 of the packet's, and
  // the 355 left fill pages of 255 and 100.
  for (std::uint64_t left = packetSegments - lastPageSegments; left > 0;) {
    const std::uint64_t count = std::min<std::uint64_t>(left, OggPage::kMostSegments);
    lacings.emplace_back(count, OggPage::kLacingContinues);
    left -= count;
  }
  // The packet's end took one of the original page's segments, so at most 254 trail it and
  // lastPageSegments is at least 1: the subtraction can't wrap.
  std::vector<unsigned char> last(lastPageSegments - 1, OggPage::kLacingContinues);
  last.push_back(lastSegment);
  last.insert(last.end(), trailing.begin(), trailing.end());
  lacings.push_back(std::move(last));

  const OggPage& firstOriginal = layout.pages.front();
  const OggPage& lastOriginal = layout.pages.back();
  OggPartCutter cutter(PacketParts(layout));
  std::vector<OggRewrittenPage> pages;
  for (std::size_t i = 0; i < lacings.size(); ++i) {
    const bool isLast = i + 1 == lacings.size();
    const OggPage& original = isLast ? lastOriginal : firstOriginal;
    OggRewrittenPage page;
    page.header.assign(original.header.begin(), original.header.end());
    // The layout admits no page flagged as the stream's first or last, so only the continued flag
    // needs setting.
    page.header[OggPage::kFlagsField] = static_cast<char>(i > 0 ? OggPage::kContinued : 0);
    PutLittleEndian(page.header, OggPage::kSequenceField, firstOriginal.Sequence() + static_cast<std::uint32_t>(i));
    page.header[kOggPageHeaderBytes - 1] = static_cast<char>(lacings[i].size());
    page.header.append(lacings[i].begin(), lacings[i].end());
    std::uint64_t payloadBytes = 0;
    for (const unsigned char value : lacings[i]) payloadBytes += value;
    page.payload = cutter.Take(payloadBytes);
    if (!AddOggChecksum(descriptor, page)) return std::nullopt;
    pages.push_back(std::move(page));
  }
  return pages;
}

// The header still holds the checksum copied from the original page, so the field is cleared
// before the sum runs over header, lacing values and payload in page order.
bool AddOggChecksum(int descriptor, OggRewrittenPage& page) {
  PutLittleEndian(page.header, OggPage::kChecksumField, 0);
  std::uint32_t crc = OggCrc(0, reinterpret_cast<const unsigned char*>(page.header.data()), page.header.size());
  std::vector<unsigned char> chunk(kChunkBytes);
  for (const auto& part : page.payload) {
    if (!part.rewritten.empty()) {
      crc = OggCrc(crc, reinterpret_cast<const unsigned char*>(part.rewritten.data()), part.rewritten.size());
      continue;
    }
    for (std::uint64_t at = 0; at < part.file.bytes; at += chunk.size()) {
      const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), part.file.bytes - at));
      if (!ReadExactlyAt(descriptor, part.file.offset + at, chunk.data(), count)) return false;
      crc = OggCrc(crc, chunk.data(), count);
    }
  }
  PutLittleEndian(page.header, OggPage::kChecksumField, crc);
  return true;
}

}  // namespace quorvane
