#pragma once
#include <string>

namespace quorvane {

// A sheet's bytes as UTF-8 text. A byte-order mark settles the encoding (UTF-8, UTF-16 LE or
// BE); text that is valid UTF-8 is taken as it is; anything else is an 8-bit or multi-byte
// legacy encoding (Windows-1252, Windows-1251, Shift-JIS, ...) that a charset detector names
// and iconv converts. Nothing when the detector finds no encoding or conversion fails: the
// text is never shown in the wrong one.
bool DecodeSheetText(const std::string& bytes, std::string& utf8, std::string& why);

}  // namespace quorvane
