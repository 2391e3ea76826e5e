#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/FileRange.h"

namespace quorvane {

constexpr std::size_t kOggPageHeaderBytes = 27;

// A page of an Ogg stream: its fixed header and its lacing values, as they lie at `offset`.
struct OggPage {
  static constexpr unsigned char kContinued = 1;
  static constexpr unsigned char kFirst = 2;
  static constexpr unsigned char kLast = 4;
  // The header's fields, by their offsets.
  static constexpr std::size_t kFlagsField = 5;
  static constexpr std::size_t kGranuleField = 6;
  static constexpr std::size_t kGranuleBytes = 8;
  static constexpr std::size_t kSequenceField = 18;
  static constexpr std::size_t kChecksumField = 22;
  static constexpr std::size_t kMostSegments = 255;
  // A lacing value of 255 says the packet goes on in the next segment.
  static constexpr unsigned char kLacingContinues = 255;

  std::uint64_t offset = 0;
  std::array<unsigned char, kOggPageHeaderBytes> header{};
  std::vector<unsigned char> lacing;

  unsigned char Flags() const { return header[5]; }
  std::uint32_t Serial() const;
  std::uint32_t Sequence() const;
  std::uint64_t PayloadOffset() const { return offset + header.size() + lacing.size(); }
  std::uint64_t PayloadBytes() const;
  std::uint64_t End() const { return PayloadOffset() + PayloadBytes(); }
  // Whether the page holds one whole packet and nothing else.
  bool HoldsOnePacketAlone() const;
};

// The page at `offset`; none when no page of version 0 with at least one segment starts there.
std::optional<OggPage> ReadOggPage(int descriptor, std::uint64_t offset);

// Whether the page's checksum is that of its bytes in the file; false when they can't be read.
bool OggChecksumHolds(int descriptor, const OggPage& page);

// Writes `value` into four bytes of `bytes` at `at`, least significant first.
void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value);

}  // namespace quorvane
