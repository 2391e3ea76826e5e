/*
 * Maps the last three bytes of a path, ignoring ASCII case, to a format code, and a code back to
 * its name.
 */
#include "writers/FormatLookup.h"

#include <algorithm>

namespace quorvane {
namespace {

// Paths are UTF-8: a character is every byte that does not continue a multi-byte sequence.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int FormatCodeOfPath(std::string_view path) {
  // At least five characters are needed: "a.mp3" passes, ".mp3" is Unknown. This also keeps size()
  // - 3 below from wrapping on a short path.
  if (std::count_if(path.begin(), path.end(), StartsCharacter) <= 4) return FormatCode::Unknown;
  std::string last(path.substr(path.size() - 3));
  std::transform(last.begin(), last.end(), last.begin(), LowerAscii);
  if (last == "wav") return FormatCode::Wav;
  if (last == "wma") return FormatCode::Wma;
  if (last == "mp3") return FormatCode::Mp3;
  if (last == "ogg") return FormatCode::Ogg;
  return FormatCode::Unknown;
}

std::string FormatName(int code) {
  switch (code) {
    case FormatCode::Wav: return "wav";
    case FormatCode::Wma: return "wma";
    case FormatCode::Mp3: return "mp3";
    case FormatCode::Ogg: return "ogg";
    case FormatCode::Unknown: return "UNKNOWN";
    // A code outside the list gives an empty string, not "UNKNOWN".
    default: return {};
  }
}

}  // namespace quorvane
