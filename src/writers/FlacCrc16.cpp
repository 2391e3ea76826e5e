#include "writers/FlacCrc16.h"

extern "C" {
#include <libavutil/bswap.h>
#include <libavutil/crc.h>
}

namespace quorvane {
namespace {

// Polynomials over GF(2) of degree below 16, bit 15 the coefficient of x^15, are taken modulo
// the generator x^16 + x^15 + x^2 + 1: a CRC-16 is its message times x^16, so reduced.
constexpr std::uint16_t kGeneratorLowBits = 0x8005;

std::uint16_t TimesX(std::uint16_t polynomial) {
  const bool overflows = (polynomial & 0x8000) != 0;
  return static_cast<std::uint16_t>((polynomial << 1) ^ (overflows ? kGeneratorLowBits : 0));
}

std::uint16_t Multiply(std::uint16_t a, std::uint16_t b) {
  std::uint16_t product = 0;
  for (int bit = 15; bit >= 0; --bit) {
    product = TimesX(product);
    if ((b >> bit) & 1) product ^= a;
  }
  return product;
}

// x^(8 * bytes): what a checksum is multiplied by as `bytes` more bytes follow its message.
std::uint16_t PastBytes(std::size_t bytes) {
  std::uint16_t result = 1;
  std::uint16_t power = 0x0100;  // x^8
  for (; bytes > 0; bytes >>= 1) {
    if (bytes & 1) result = Multiply(result, power);
    power = Multiply(power, power);
  }
  return result;
}

}  // namespace

std::uint16_t FlacCrc16(const std::uint8_t* bytes, std::size_t size) {
  // FFmpeg's table is the FLAC encoder's own, kept with its bytes swapped.
  return av_bswap16(static_cast<std::uint16_t>(av_crc(av_crc_get_table(AV_CRC_16_ANSI), 0, bytes, size)));
}

std::uint16_t FlacCrc16WithHeaderReplaced(std::uint16_t oldCrc, std::uint16_t oldHeaderCrc,
                                          std::uint16_t newHeaderCrc, std::size_t bodySize) {
  // crc(header + body) = crc(header) * x^(8 * |body|) + crc(body), every sum an xor.
  return static_cast<std::uint16_t>(oldCrc ^ Multiply(oldHeaderCrc ^ newHeaderCrc, PastBytes(bodySize)));
}

}  // namespace quorvane
