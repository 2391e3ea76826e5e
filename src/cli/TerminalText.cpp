#include "cli/TerminalText.h"

#include <cstddef>

namespace quorvane::cli {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of `text` (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 when it does not start with one.
std::size_t Utf8SequenceLength(std::string_view text, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return 0;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  return codePoint < lowest || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

bool IsC1(char32_t codePoint) { return codePoint >= 0x80 && codePoint <= 0x9F; }

// Characters that reorder or break the text around them on a terminal: the bidirectional
// marks, embeddings, overrides and isolates (a name holding U+202E prints backwards, so
// "gpj.exe" reads "exe.jpg"), and the line and paragraph separators.
bool ReordersOrBreaksText(char32_t codePoint) {
  return codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F ||
         (codePoint >= 0x2028 && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

// One character (or one byte outside valid UTF-8) and whether a terminal takes it for a control.
struct TextUnit {
  std::size_t length;
  bool control;
};

TextUnit NextUnit(std::string_view text) {
  const auto byte = static_cast<unsigned char>(text[0]);
  if (byte < 0x80) return {1, byte < 0x20 || byte == 0x7F};
  char32_t codePoint = 0;
  if (const std::size_t length = Utf8SequenceLength(text, codePoint)) return {length, IsC1(codePoint) || ReordersOrBreaksText(codePoint)};
  return {1, IsC1(byte)};
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const TextUnit unit = NextUnit(text);
    if (unit.control) {
      AppendEscaped(out, text.substr(0, unit.length));
    } else {
      out.append(text.substr(0, unit.length));
    }
    text.remove_prefix(unit.length);
  }
  return out;
}

std::string EscapeControlCharactersInLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto newline = text.find('\n');
    out += EscapeControlCharacters(text.substr(0, newline));
    if (newline == std::string_view::npos) break;
    out += '\n';
    text.remove_prefix(newline + 1);
  }
  return out;
}

}  // namespace quorvane::cli
