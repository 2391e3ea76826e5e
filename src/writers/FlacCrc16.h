#pragma once
#include <cstddef>
#include <cstdint>

namespace quorvane {

// The CRC-16 FLAC frames end with: polynomial 0x8005, most significant bit first, from zero
// and with nothing xored at the end.
std::uint16_t FlacCrc16(const std::uint8_t* bytes, std::size_t size);

// The CRC-16 of a message whose first part, of checksum `oldHeaderCrc`, is replaced by one of
// checksum `newHeaderCrc` (of any length), followed by the same `bodySize` bytes, given the
// whole message's old checksum `oldCrc`. The checksum is linear, so the body's share stays as
// it was: only the headers' difference, carried past the body, changes it.
std::uint16_t FlacCrc16WithHeaderReplaced(std::uint16_t oldCrc, std::uint16_t oldHeaderCrc,
                                          std::uint16_t newHeaderCrc, std::size_t bodySize);

}  // namespace quorvane
