/*
 * Maps the header pages of an Ogg FLAC stream without reading the metadata blocks' data.
 * ReadOggFlacLayout checks the first page, then hands each lacing value of the pages behind it, in
 * file order, to a BlockGatherer, which joins segments into packets and packets into blocks. The
 * walk ends with the page on which the block flagged as last ends. Whatever departs from the
 * expected form gives no layout at all, never a partial one.
 */
#include "media/OggFlacLayout.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "media/FlacMetadataBlocks.h"
#include "media/ReadExactlyAt.h"

namespace quorvane {
namespace {

constexpr std::size_t kBlockHeaderBytes = 4;
// The first packet up to STREAMINFO's data: 0x7F "FLAC", the mapping's version (major,
// minor), the count of header packets (16 bits, big-endian), "fLaC", STREAMINFO's header.
constexpr std::size_t kFirstPacketBytes = OggFlacLayout::kStreamInfoHeader + kBlockHeaderBytes;
constexpr std::size_t kMajorVersion = 5;

// The first packet's fields: the count of header packets behind it, when they are as expected.
std::optional<unsigned> ReadFirstPacket(int descriptor, const OggPage& first) {
  if ((first.Flags() & (OggPage::kFirst | OggPage::kContinued | OggPage::kLast)) != OggPage::kFirst)
    return std::nullopt;
  if (!first.HoldsOnePacketAlone()) return std::nullopt;
  std::array<unsigned char, kFirstPacketBytes> packet{};
  if (first.PayloadBytes() < packet.size() ||
      !ReadExactlyAt(descriptor, first.PayloadOffset(), packet.data(), packet.size()))
    return std::nullopt;
  const std::string text(packet.begin(), packet.end());
  // The octal escape stops after three digits; a hexadecimal one would swallow the F of "FLAC"
  // too.
  if (text.compare(0, 5, "\177FLAC") != 0 || packet[kMajorVersion] != 1 || text.compare(9, 4, "fLaC") != 0)
    return std::nullopt;
  // STREAMINFO, and other blocks behind it.
  if (packet[OggFlacLayout::kStreamInfoHeader] != 0) return std::nullopt;
  return static_cast<unsigned>(packet[OggFlacLayout::kHeaderCountField]) << 8 |
         packet[OggFlacLayout::kHeaderCountField + 1];
}

// Joins stretches that touch, so segments of 255, 255 and 90 bytes on one page become a single
// range of 600. Page headers lie between payloads, so no range spans two pages.
void AddRange(std::vector<FileRange>& ranges, std::uint64_t offset, std::uint64_t bytes) {
  if (bytes == 0) return;
  if (!ranges.empty() && ranges.back().offset + ranges.back().bytes == offset) {
    ranges.back().bytes += bytes;
  } else {
    ranges.push_back({offset, bytes});
  }
}

// Gathers the packets of the header pages, segment by segment, into metadata blocks.
class BlockGatherer {
 public:
  explicit BlockGatherer(int descriptor) : descriptor_(descriptor) {}

  bool InPacket() const { return packetBytes_ > 0; }
  bool SawLastBlock() const { return sawLast_; }
  std::vector<OggFlacBlock>& Blocks() { return blocks_; }

  // The segment of `bytes` at `offset` of the page; false when the blocks are not as expected.
  bool Take(std::size_t page, std::uint64_t offset, unsigned char bytes) {
    // Even an empty segment behind the last block's packet is refused.
    if (sawLast_) return false;
    // A packet's first segment gives all 4 header bytes or the walk fails: one shorter than 4 also
    // ends the packet, which EndPacket then refuses. Later segments take 0 here and are all data.
    const auto headerTaken = std::min<std::size_t>(bytes, kBlockHeaderBytes - headerHave_);
    if (headerTaken > 0) {
      if (headerHave_ == 0) {
        block_.headerOffset = offset;
        block_.headerPage = page;
      }
      if (!ReadExactlyAt(descriptor_, offset, header_.data() + headerHave_, headerTaken)) return false;
      headerHave_ += headerTaken;
    }
    AddRange(block_.data, offset + headerTaken, bytes - headerTaken);
    packetBytes_ += bytes;
    // A value below 255 ends the packet, including the 0 that closes one whose length is a
    // multiple of 255.
    return bytes == OggPage::kLacingContinues || EndPacket();
  }

 private:
  bool EndPacket() {
    if (headerHave_ < kBlockHeaderBytes) return false;
    block_.typeByte = header_[0];
    block_.bytes =
        static_cast<std::uint32_t>(header_[1]) << 16 | static_cast<std::uint32_t>(header_[2]) << 8 | header_[3];
    // A block of 1000 bytes needs a packet of 1004, laced 255, 255, 255, 239. Any other length
    // means that the block's header and the lacing disagree.
    if (packetBytes_ != kBlockHeaderBytes + block_.bytes) return false;
    sawLast_ = (block_.typeByte & OggFlacBlock::kLastBlockFlag) != 0;
    blocks_.push_back(std::move(block_));
    // Starts the next block with no ranges; packetBytes_ back at 0 is what makes InPacket false
    // between packets.
    block_ = {};
    headerHave_ = 0;
    packetBytes_ = 0;
    return true;
  }

  int descriptor_;
  std::vector<OggFlacBlock> blocks_;
  OggFlacBlock block_;
  std::array<unsigned char, kBlockHeaderBytes> header_{};
  std::size_t headerHave_ = 0;
  std::uint64_t packetBytes_ = 0;
  bool sawLast_ = false;
};

}  // namespace

bool OggFlacLayout::HasPictures() const {
  return std::any_of(blocks.begin(), blocks.end(),
                     [](const OggFlacBlock& block) { return block.Type() == FlacMetadataBlock::kPicture; });
}

std::optional<OggFlacLayout> ReadOggFlacLayout(int descriptor) {
  const auto first = ReadOggPage(descriptor, 0);
  const auto headerCount = first ? ReadFirstPacket(descriptor, *first) : std::nullopt;
  if (!headerCount) return std::nullopt;
  OggFlacLayout layout;
  BlockGatherer gatherer(descriptor);
  for (std::uint64_t offset = first->End(); !gatherer.SawLastBlock();) {
    auto page = ReadOggPage(descriptor, offset);
    if (!page || page->Serial() != first->Serial() || (page->Flags() & (OggPage::kFirst | OggPage::kLast)) != 0)
      return std::nullopt;
    // Compared before the page's segments are taken, while InPacket still tells how the page
    // before ended.
    if (((page->Flags() & OggPage::kContinued) != 0) != gatherer.InPacket()) return std::nullopt;
    std::uint64_t at = page->PayloadOffset();
    for (const unsigned char segment : page->lacing) {
      // The page is stored only after its segments, so the current size is the index it will get.
      if (!gatherer.Take(layout.pages.size(), at, segment)) return std::nullopt;
      at += segment;
    }
    offset = page->End();
    layout.pages.push_back(std::move(*page));
  }
  layout.blocks = std::move(gatherer.Blocks());
  // STREAMINFO lies in the first packet and is not among the blocks, nor in the count.
  if (*headerCount != 0 && *headerCount != layout.blocks.size()) return std::nullopt;
  layout.first = *first;
  layout.headerCount = *headerCount;
  return layout;
}

}  // namespace quorvane
