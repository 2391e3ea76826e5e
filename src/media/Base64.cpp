/*
 * Decodes padded base64 strictly, group by group, and separately tells the decoded size from the
 * text's length and last two characters, so a caller can size a value without decoding it.
 */
#include "media/Base64.h"

#include <cstdint>

namespace quorvane {
namespace {

constexpr std::size_t kGroupChars = 4;

// The 6-bit value of a character of the alphabet; none for another.
std::optional<unsigned> SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
  if (c == '+') return 62u;
  if (c == '/') return 63u;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
  if (text.size() % kGroupChars != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / kGroupChars * 3);
  for (std::size_t at = 0; at < text.size(); at += kGroupChars) {
    const bool last = at + kGroupChars == text.size();
    const auto a = SextetOf(text[at]), b = SextetOf(text[at + 1]);
    if (!a || !b) return std::nullopt;
    // Four sextets make three bytes: "TWFu" gives 19, 22, 5 and 46, so this byte is 76 | 1 = 77,
    // 'M'; the next two come out as 97 and 110.
    bytes += static_cast<char>(*a << 2 | *b >> 4);
    if (text[at + 2] == '=') {
      // Padding is accepted in the final group only; the unused low bits of the sextet before it
      // are dropped unchecked.
      if (!last) return std::nullopt;
      break;
    }
    const auto c = SextetOf(text[at + 2]);
    if (!c) return std::nullopt;
    bytes += static_cast<char>((*b & 0x0F) << 4 | *c >> 2);
    if (text[at + 3] == '=') {
      if (!last) return std::nullopt;
      break;
    }
    const auto d = SextetOf(text[at + 3]);
    if (!d) return std::nullopt;
    bytes += static_cast<char>((*c & 0x03) << 6 | *d);
  }
  return bytes;
}

std::optional<std::uint64_t> Base64DecodedBytes(std::uint64_t textBytes, std::string_view lastTwo) {
  if (textBytes % kGroupChars != 0 || lastTwo.size() != 2) return std::nullopt;
  const std::uint64_t whole = textBytes / kGroupChars * 3;
  // Eight characters make 6 bytes whole, 4 ending in "==" and 5 ending in one '='.
  if (lastTwo[0] == '=') return whole - 2;
  if (lastTwo[1] == '=') return whole - 1;
  return whole;
}

}  // namespace quorvane
