#pragma once
#include <string>
#include <string_view>

namespace quorvane {

// The type text the media list shows: "wav", "wma" or "mp3" for paths of those formats
// (FormatCodeOfPath), otherwise the file name's extension as written (the text after its
// last "."), or the empty text when the name has no ".".
std::string ReadMediaInfo(std::string_view path);

}  // namespace quorvane
