/*
 * Cleans one path component byte by byte, then treats its first character and its length.
 * Replacements are one byte long, so the text never grows.
 */
#include "cli/PathComponent.h"

namespace quorvane::cli {
namespace {

constexpr char kReplacement = '_';

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string SafePathComponent(std::string_view text, std::size_t maxBytes) {
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1InUtf8 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                          static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c1InUtf8) {
      safe += kReplacement;
      // The control takes two bytes in UTF-8 (C2 85, for example) and both become a single "_".
      ++i;
    } else if (byte < 0x20 || byte == 0x7F || byte == '/') {
      safe += kReplacement;
    } else {
      safe += static_cast<char>(byte);
    }
  }
  if (!safe.empty() && safe.front() == '.') safe.front() = kReplacement;
  if (safe.size() > maxBytes) {
    // For 61 C3 A9 and a limit of 2, the byte at 2 is a continuation, so the cut moves to 1 and
    // only "a" is left.
    std::size_t cut = maxBytes;
    // Back off to the first byte of the character the limit falls in.
    while (cut > 0 && IsContinuationByte(static_cast<unsigned char>(safe[cut]))) --cut;
    safe.resize(cut);
  }
  return safe;
}

}  // namespace quorvane::cli
