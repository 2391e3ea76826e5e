/*
 * Reads the framing of one Ogg page, checks its checksum against the file and stores little-endian
 * numbers in byte strings. ReadOggPage fetches just the fixed header and the lacing values; the
 * payload's place and size are worked out from these. OggChecksumHolds is the one function here
 * that reads the payload.
 */
#include "media/OggPage.h"

#include <algorithm>
#include <string_view>

#include "media/OggCrc.h"
#include "media/ReadExactlyAt.h"

namespace quorvane {
namespace {

using namespace std::string_view_literals;

// A page has at most 255 segments of 255 bytes, 65025 in all, so one chunk holds a whole payload.
constexpr std::size_t kChecksumChunkBytes = 64 * 1024;

std::uint32_t LittleEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::uint32_t OggPage::Serial() const { return LittleEndian(header.data() + 14); }

std::uint32_t OggPage::Sequence() const { return LittleEndian(header.data() + 18); }

std::uint64_t OggPage::PayloadBytes() const {
  std::uint64_t bytes = 0;
  for (const unsigned char value : lacing) bytes += value;
  return bytes;
}

bool OggPage::HoldsOnePacketAlone() const {
  // Needs at least one lacing value, as ReadOggPage ensures. {255, 255, 10} is one packet of 520
  // bytes; {255, 10, 20} holds the end of a second one.
  return lacing.back() != kLacingContinues &&
         std::all_of(lacing.begin(), lacing.end() - 1, [](unsigned char value) { return value == kLacingContinues; });
}

std::optional<OggPage> ReadOggPage(int descriptor, std::uint64_t offset) {
  OggPage page;
  page.offset = offset;
  if (!ReadExactlyAt(descriptor, offset, page.header.data(), page.header.size())) return std::nullopt;
  // The literal's fifth byte, the NUL kept by the sv suffix, matches the version byte.
  if (std::string_view(reinterpret_cast<const char*>(page.header.data()), 5) != "OggS\0"sv) return std::nullopt;
  page.lacing.resize(page.header[kOggPageHeaderBytes - 1]);
  if (page.lacing.empty() ||
      !ReadExactlyAt(descriptor, offset + page.header.size(), page.lacing.data(), page.lacing.size()))
    return std::nullopt;
  return page;
}

bool OggChecksumHolds(int descriptor, const OggPage& page) {
  auto header = page.header;
  const std::uint32_t stated = LittleEndian(header.data() + OggPage::kChecksumField);
  // The checksum is computed with its own field zeroed, here in a copy so that the page keeps its
  // header.
  std::fill_n(header.begin() + OggPage::kChecksumField, 4, 0);
  std::uint32_t crc = OggCrc(0, header.data(), header.size());
  crc = OggCrc(crc, page.lacing.data(), page.lacing.size());
  std::vector<unsigned char> chunk(kChecksumChunkBytes);
  for (std::uint64_t at = page.PayloadOffset(); at < page.End(); at += chunk.size()) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), page.End() - at));
    if (!ReadExactlyAt(descriptor, at, chunk.data(), count)) return false;
    crc = OggCrc(crc, chunk.data(), count);
  }
  return crc == stated;
}

// Overwrites in place: `bytes` must already reach to at + 4.
void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace quorvane
