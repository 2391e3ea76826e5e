#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "media/FileRange.h"
#include "media/OggPage.h"

namespace quorvane {

// A metadata block of an Ogg FLAC stream behind its STREAMINFO: a header packet of its own.
struct OggFlacBlock {
  static constexpr unsigned char kLastBlockFlag = 0x80;

  std::uint64_t headerOffset = 0;  // of the block's first byte (type and last-block flag)
  std::size_t headerPage = 0;      // the layout's page that holds that byte
  unsigned char typeByte = 0;      // as the file holds it
  std::uint32_t bytes = 0;         // after the block's 4-byte header
  std::vector<FileRange> data;     // the stretches of the file that hold those bytes, in order

  unsigned Type() const { return typeByte & ~kLastBlockFlag & 0xFF; }
};

// The header pages of an Ogg FLAC stream (a .oga file), walked by their page headers and each
// metadata block's 4-byte header: no block's data is read. The stream is the file's only one
// up to its last header packet; its first page holds the first packet alone (0x7F "FLAC",
// version 1, the count of header packets, "fLaC", a STREAMINFO block that is not the last);
// each further header packet is one metadata block, as long as its header says; the count is
// that of those packets or 0 (unknown); the page the last block ends on holds nothing behind.
struct OggFlacLayout {
  static constexpr std::size_t kHeaderCountField = 7;  // in the first packet, 16 bits big-endian
  static constexpr std::size_t kStreamInfoHeader = 13;  // the first packet's STREAMINFO header

  OggPage first;
  unsigned headerCount = 0;
  std::vector<OggPage> pages;  // behind the first, to the one the last block ends on
  std::vector<OggFlacBlock> blocks;

  bool HasPictures() const;
};

// The layout of the Ogg FLAC stream open as `descriptor`; none when the file is no such
// stream or its header pages are not as described above.
std::optional<OggFlacLayout> ReadOggFlacLayout(int descriptor);

}  // namespace quorvane
