#include "writers/FlacFrames.h"

#include <array>
#include <cstring>

#include "writers/FlacCrc16.h"

extern "C" {
#include <libavutil/crc.h>
}

namespace quorvane {
namespace {

// Sync code and codes, the longest coded number, a 16-bit block size, a 16-bit rate, CRC-8.
constexpr std::size_t kMostHeaderBytes = 4 + 7 + 2 + 2 + 1;

// The header's checksum: CRC-8 (polynomial 0x07), most significant bit first, from zero.
std::uint8_t Crc8(const std::uint8_t* bytes, std::size_t size) {
  return static_cast<std::uint8_t>(av_crc(av_crc_get_table(AV_CRC_8_ATM), 0, bytes, size));
}

// The length of the number coded at `lead`'s byte in FLAC's extended UTF-8; 0 when invalid.
std::size_t CodedNumberLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  std::size_t ones = 0;
  while (ones < 8 && (lead & (0x80u >> ones))) ++ones;
  return ones >= 2 && ones <= 7 ? ones : 0;
}

// Writes `number` in FLAC's extended UTF-8 at `out`; returns its length.
std::size_t WriteCodedNumber(std::uint64_t number, std::uint8_t* out) {
  if (number < 0x80) {
    out[0] = static_cast<std::uint8_t>(number);
    return 1;
  }
  // Each continuation byte holds six bits; the lead byte holds what is left after its marks.
  std::size_t continuation = 1;
  while (continuation < 6 && number >= (std::uint64_t{1} << (6 * continuation + 6 - continuation))) ++continuation;
  const auto marks = static_cast<std::uint8_t>(0xFF00u >> (continuation + 1));
  out[0] = static_cast<std::uint8_t>(marks | (number >> (6 * continuation)));
  for (std::size_t i = 0; i < continuation; ++i)
    out[1 + i] = static_cast<std::uint8_t>(0x80 | ((number >> (6 * (continuation - 1 - i))) & 0x3F));
  return continuation + 1;
}

// Where the header's CRC-8 is; 0 when `frame` is no whole frame of a fixed-blocksize stream.
std::size_t HeaderCrc8Offset(const std::uint8_t* frame, std::size_t size) {
  // Sync code, fixed block size, then the block size, rate, channel and depth codes.
  if (size < 8 || frame[0] != 0xFF || frame[1] != 0xF8) return 0;
  const std::size_t numberLength = CodedNumberLength(frame[4]);
  if (numberLength == 0) return 0;
  const unsigned blockCode = frame[2] >> 4;
  const unsigned rateCode = frame[2] & 0x0F;
  const std::size_t extraBlock = blockCode == 6 ? 1 : blockCode == 7 ? 2 : 0;
  const std::size_t extraRate = rateCode == 12 ? 1 : rateCode == 13 || rateCode == 14 ? 2 : 0;
  const std::size_t crc8At = 4 + numberLength + extraBlock + extraRate;
  return crc8At + 1 + 2 <= size ? crc8At : 0;
}

// Writes at `header` the header of `frame` (whose CRC-8 is at `crc8At`) with `number` coded in
// place of its own, and its CRC-8; returns its length.
std::size_t RenumberedHeader(const std::uint8_t* frame, std::size_t crc8At, std::uint64_t number,
                             std::uint8_t* header) {
  const std::size_t oldNumberLength = CodedNumberLength(frame[4]);
  std::memcpy(header, frame, 4);
  const std::size_t numberLength = WriteCodedNumber(number, header + 4);
  const std::size_t extras = crc8At - 4 - oldNumberLength;
  std::memcpy(header + 4 + numberLength, frame + 4 + oldNumberLength, extras);
  const std::size_t newCrc8At = 4 + numberLength + extras;
  header[newCrc8At] = Crc8(header, newCrc8At);
  return newCrc8At + 1;
}

}  // namespace

std::size_t RenumberFlacFrame(std::uint8_t* frame, std::size_t size, std::uint64_t number) {
  const std::size_t oldCrc8At = HeaderCrc8Offset(frame, size);
  if (oldCrc8At == 0) return 0;
  const std::size_t oldHeaderSize = oldCrc8At + 1;
  std::array<std::uint8_t, kMostHeaderBytes> header{};
  const std::size_t headerSize = RenumberedHeader(frame, oldCrc8At, number, header.data());

  const std::size_t bodySize = size - oldHeaderSize - 2;
  const auto oldCrc = static_cast<std::uint16_t>(frame[size - 2] << 8 | frame[size - 1]);
  const std::uint16_t crc = FlacCrc16WithHeaderReplaced(oldCrc, FlacCrc16(frame, oldHeaderSize),
                                                         FlacCrc16(header.data(), headerSize), bodySize);
  if (headerSize != oldHeaderSize) std::memmove(frame + headerSize, frame + oldHeaderSize, bodySize);
  std::memcpy(frame, header.data(), headerSize);
  const std::size_t crcAt = headerSize + bodySize;
  frame[crcAt] = static_cast<std::uint8_t>(crc >> 8);
  frame[crcAt + 1] = static_cast<std::uint8_t>(crc & 0xFF);
  return crcAt + 2;
}

}  // namespace quorvane
