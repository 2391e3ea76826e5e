#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "media/FileRange.h"

namespace quorvane {

constexpr std::size_t kOggPageHeaderBytes = 27;

// A page of an Ogg stream: its fixed header and its lacing values, as they lie at `offset`.
struct OggPage {
  static constexpr unsigned char kContinued = 1;
  static constexpr unsigned char kFirst = 2;
  static constexpr unsigned char kLast = 4;

  std::uint64_t offset = 0;
  std::array<unsigned char, kOggPageHeaderBytes> header{};
  std::vector<unsigned char> lacing;

  unsigned char Flags() const { return header[5]; }
  std::uint32_t Serial() const;
  std::uint32_t Sequence() const;
  std::uint64_t PayloadOffset() const { return offset + header.size() + lacing.size(); }
  std::uint64_t PayloadBytes() const;
  std::uint64_t End() const { return PayloadOffset() + PayloadBytes(); }
};

// The page at `offset`; none when no page of version 0 with at least one segment starts there.
std::optional<OggPage> ReadOggPage(int descriptor, std::uint64_t offset);

}  // namespace quorvane
