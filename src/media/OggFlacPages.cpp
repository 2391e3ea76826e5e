/*
 * Writes an Ogg FLAC stream's header pages anew without its picture blocks.
 * HeaderPagesWithoutPictures first checks the pages it keeps bytes from, then lists the kept
 * blocks as parts with matching lacing values, and cuts both into pages behind a patched first
 * page. Block data stays as references into the file, while block headers are made anew. Checksums
 * come last, when no header changes any more.
 */
#include "media/OggFlacPages.h"

#include <algorithm>
#include <string>

#include "media/FlacMetadataBlocks.h"
#include "media/OggPartCutter.h"

namespace quorvane {
namespace {

constexpr std::uint64_t kBlockHeaderBytes = 4;

bool IsPicture(const OggFlacBlock& block) { return block.Type() == FlacMetadataBlock::kPicture; }

// The page's header and lacing values, as the file holds them.
std::string PageHeader(const OggPage& page) {
  std::string header(page.header.begin(), page.header.end());
  header.append(page.lacing.begin(), page.lacing.end());
  return header;
}

// Whether every page that holds bytes of a block kept passes its checksum. A block's data
// stretches never cross a page.
bool KeptPagesHold(int descriptor, const OggFlacLayout& layout) {
  std::vector<bool> kept(layout.pages.size(), false);
  const auto pageOf = [&](std::uint64_t offset) {
    // Finds the first page that starts behind the offset and steps one back. With pages at 100,
    // 5000 and 9000, offset 5000 gives the third page, and so the second.
    const auto behind = std::upper_bound(layout.pages.begin(), layout.pages.end(), offset,
                                         [](std::uint64_t at, const OggPage& page) { return at < page.offset; });
    return static_cast<std::size_t>(behind - layout.pages.begin() - 1);
  };
  for (const auto& block : layout.blocks) {
    if (IsPicture(block)) continue;
    // A block without data has no ranges, so the page of its header is marked by itself.
    kept[block.headerPage] = true;
    for (const auto& range : block.data) kept[pageOf(range.offset)] = true;
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // A new checksum would make damaged bytes pass for sound ones, so they must match the old one
    // first. Pages that hold only picture bytes may fail, as nothing of them is kept.
    if (kept[i] && !OggChecksumHolds(descriptor, layout.pages[i])) return false;
  }
  return OggChecksumHolds(descriptor, layout.first);
}

// The first page with the count of header packets and STREAMINFO's last-block flag rewritten.
OggRewrittenPage FirstPage(const OggFlacLayout& layout, std::size_t keptBlocks) {
  const OggPage& first = layout.first;
  const std::uint64_t payload = first.PayloadOffset();
  // An unknown count stays unknown.
  const std::size_t count = layout.headerCount == 0 ? 0 : keptBlocks;
  // Two bytes are enough: a known count matched the number of blocks, and those kept are no more
  // than that.
  const std::string countField{static_cast<char>(count >> 8 & 0xFF), static_cast<char>(count & 0xFF)};
  // STREAMINFO is block type 0, so the byte is the flag alone: 0x80 when no other block is left,
  // otherwise 0.
  const std::string streamInfoHeader(1, static_cast<char>(keptBlocks == 0 ? OggFlacBlock::kLastBlockFlag : 0));
  constexpr std::uint64_t countEnd = OggFlacLayout::kHeaderCountField + 2;
  constexpr std::uint64_t streamInfoEnd = OggFlacLayout::kStreamInfoHeader + 1;
  // Bytes 0 to 6 come from the file, 7 and 8 are the count, 9 to 12 the file's, 13 the STREAMINFO
  // header, and the rest the file's. No length changes, so the original lacing still fits.
  return {PageHeader(first),
          {{{payload, OggFlacLayout::kHeaderCountField}, {}},
           {{}, countField},
           {{payload + countEnd, OggFlacLayout::kStreamInfoHeader - countEnd}, {}},
           {{}, streamInfoHeader},
           {{payload + streamInfoEnd, first.End() - payload - streamInfoEnd}, {}}}};
}

// A block's 4-byte header: type, last-block flag and length.
std::string BlockHeader(const OggFlacBlock& block, bool last) {
  // The file's own flag is dropped and set afresh, since the block that carried it may have been a
  // picture.
  const auto type = static_cast<unsigned char>(block.Type() | (last ? OggFlacBlock::kLastBlockFlag : 0));
  return {static_cast<char>(type), static_cast<char>(block.bytes >> 16 & 0xFF),
          static_cast<char>(block.bytes >> 8 & 0xFF), static_cast<char>(block.bytes & 0xFF)};
}

}  // namespace

std::optional<std::vector<OggRewrittenPage>> HeaderPagesWithoutPictures(int descriptor, const OggFlacLayout& layout) {
  if (!KeptPagesHold(descriptor, layout)) return std::nullopt;
  std::vector<const OggFlacBlock*> kept;
  for (const auto& block : layout.blocks) {
    if (!IsPicture(block)) kept.push_back(&block);
  }
  std::vector<OggPagePart> parts;
  std::vector<unsigned char> lacing;
  for (const auto* block : kept) {
    parts.push_back({{}, BlockHeader(*block, block == kept.back())});
    for (const auto& range : block->data) parts.push_back({range, {}});
    const std::uint64_t packetBytes = kBlockHeaderBytes + block->bytes;
    // A block of 506 bytes makes a packet of 510, laced 255, 255, 0; the value pushed last is
    // always below 255 and ends the packet.
    lacing.insert(lacing.end(), packetBytes / OggPage::kLacingContinues, OggPage::kLacingContinues);
    lacing.push_back(static_cast<unsigned char>(packetBytes % OggPage::kLacingContinues));
  }

  // With no block kept, the lacing is empty, the loop below never runs, and this page is the whole
  // result.
  std::vector<OggRewrittenPage> pages{FirstPage(layout, kept.size())};
  // The last header page ends a packet: its granule position is a header page's.
  const OggPage& model = layout.pages.back();
  OggPartCutter cutter(std::move(parts));
  bool continued = false;
  for (std::size_t at = 0; at < lacing.size();) {
    const std::size_t count = std::min(OggPage::kMostSegments, lacing.size() - at);
    OggRewrittenPage page;
    const auto segments = lacing.begin() + static_cast<std::ptrdiff_t>(at);
    const bool packetEnds = std::any_of(segments, segments + static_cast<std::ptrdiff_t>(count),
                                        [](unsigned char value) { return value < OggPage::kLacingContinues; });
    page.header.assign(model.header.begin(), model.header.end());
    page.header[OggPage::kFlagsField] = static_cast<char>(continued ? OggPage::kContinued : 0);
    // A page on which no packet ends has no granule position.
    if (!packetEnds) std::fill_n(page.header.begin() + OggPage::kGranuleField, OggPage::kGranuleBytes, '\xFF');
    // The first page is already in the list, so the next one gets its sequence number plus 1.
    const auto sequence = layout.first.Sequence() + static_cast<std::uint32_t>(pages.size());
    PutLittleEndian(page.header, OggPage::kSequenceField, sequence);
    page.header[kOggPageHeaderBytes - 1] = static_cast<char>(count);
    page.header.append(segments, segments + static_cast<std::ptrdiff_t>(count));
    std::uint64_t payloadBytes = 0;
    for (std::size_t i = at; i < at + count; ++i) payloadBytes += lacing[i];
    page.payload = cutter.Take(payloadBytes);
    // A page that ends on 255 breaks off inside a packet, which the next page's flag must tell.
    // The final lacing value is below 255, so no packet is left open at the end.
    continued = lacing[at + count - 1] == OggPage::kLacingContinues;
    at += count;
    pages.push_back(std::move(page));
  }
  for (auto& page : pages) {
    if (!AddOggChecksum(descriptor, page)) return std::nullopt;
  }
  return pages;
}

}  // namespace quorvane
