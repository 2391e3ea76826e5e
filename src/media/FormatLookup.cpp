#include "media/FormatLookup.h"

#include <algorithm>

#include "media/FormatTable.h"

namespace quorvane {
namespace {

// Paths are UTF-8: a character is every byte that does not continue a multi-byte sequence.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int FormatCodeOfPath(std::string_view path) {
  if (std::count_if(path.begin(), path.end(), StartsCharacter) <= 4) return FormatCode::Unknown;
  std::string last(path.substr(path.size() - 3));
  std::transform(last.begin(), last.end(), last.begin(), LowerAscii);
  const FormatRow* row = FormatRowOfName(last);
  return row != nullptr ? row->code : FormatCode::Unknown;
}

std::string FormatName(int code) {
  if (code == FormatCode::Unknown) return "UNKNOWN";
  const FormatRow* row = FormatRowOfCode(code);
  return row != nullptr ? std::string(row->name) : std::string();
}

}  // namespace quorvane
