#include "media/OggCrc.h"

#include <array>

namespace quorvane {
namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7;

constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t remainder = byte << 24;
    for (int bit = 0; bit < 8; ++bit) remainder = remainder & 0x80000000 ? remainder << 1 ^ kPolynomial : remainder << 1;
    table[byte] = remainder;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t OggCrc(std::uint32_t crc, const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) crc = crc << 8 ^ kTable[(crc >> 24 ^ bytes[i]) & 0xFF];
  return crc;
}

}  // namespace quorvane
