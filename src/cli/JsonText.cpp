/*
 * Turns arbitrary bytes into a quoted JSON string in one pass. Each step handles one ASCII byte,
 * one whole UTF-8 sequence or one stray byte, and the sequence check decides between the last two.
 */
#include "cli/JsonText.h"

#include <cstdio>

namespace quorvane::cli {
namespace {

// The length of the valid UTF-8 sequence at `at`, 0 when none starts there (overlong forms,
// surrogates and code points past U+10FFFF are not valid).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  // The limits for the second byte, narrowed below for four lead bytes. E0 80 80 is refused
  // because 80 is under A0, which shuts out the overlong form.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the bytes after the lead are read, as the text may end inside a sequence.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char escape[8];
    if (byte == '"' || byte == '\\') {
      json += '\\';
      json += static_cast<char>(byte);
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      json += escape;
    } else if (byte < 0x80) {
      json += static_cast<char>(byte);
    } else if (const std::size_t length = Utf8SequenceLength(text, i); length > 0) {
      json.append(text.substr(i, length));
      i += length;
      continue;
    } else {
      std::snprintf(escape, sizeof escape, "\\udc%02x", byte);
      json += escape;
    }
    ++i;
  }
  return json + "\"";
}

}  // namespace quorvane::cli
