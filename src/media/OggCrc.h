#pragma once
#include <cstddef>
#include <cstdint>

namespace quorvane {

// The checksum of an Ogg page (CRC-32 of polynomial 0x04C11DB7, unreflected, starting from 0,
// over the page with its checksum field zeroed), carried on from `crc` over `count` more bytes.
std::uint32_t OggCrc(std::uint32_t crc, const unsigned char* bytes, std::size_t count);

}  // namespace quorvane
