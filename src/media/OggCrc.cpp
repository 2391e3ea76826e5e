#include "media/OggCrc.h"

#include <array>

namespace quorvane {
namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7;
constexpr int kSlices = 8;

using Tables = std::array<std::array<std::uint32_t, 256>, kSlices>;

// Table k gives what a byte does to the checksum with k bytes behind it, so that eight bytes
// are taken at once (a checksum byte by byte is the slowest step of reading a large packet).
constexpr Tables MakeTables() {
  Tables tables{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t remainder = byte << 24;
    for (int bit = 0; bit < 8; ++bit) {
      remainder = remainder & 0x80000000 ? remainder << 1 ^ kPolynomial : remainder << 1;
    }
    tables[0][byte] = remainder;
  }
  for (int slice = 1; slice < kSlices; ++slice) {
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      const std::uint32_t previous = tables[slice - 1][byte];
      tables[slice][byte] = previous << 8 ^ tables[0][previous >> 24];
    }
  }
  return tables;
}

constexpr Tables kTables = MakeTables();

std::uint32_t BigEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace

std::uint32_t OggCrc(std::uint32_t crc, const unsigned char* bytes, std::size_t count) {
  const auto& t = kTables;
  for (; count >= kSlices; bytes += kSlices, count -= kSlices) {
    const std::uint32_t high = crc ^ BigEndian(bytes), low = BigEndian(bytes + 4);
    crc = t[7][high >> 24] ^ t[6][high >> 16 & 0xFF] ^ t[5][high >> 8 & 0xFF] ^ t[4][high & 0xFF] ^
          t[3][low >> 24] ^ t[2][low >> 16 & 0xFF] ^ t[1][low >> 8 & 0xFF] ^ t[0][low & 0xFF];
  }
  for (; count > 0; ++bytes, --count) crc = crc << 8 ^ t[0][(crc >> 24 ^ *bytes) & 0xFF];
  return crc;
}

}  // namespace quorvane
