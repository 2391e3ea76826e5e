#include "media/MediaInfo.h"

#include "media/FormatLookup.h"

namespace quorvane {

std::string ReadMediaInfo(std::string_view path) {
  const int code = FormatCodeOfPath(path);
  // WAV, Windows Media and MP3 files are named by their format; others by their extension as written.
  if (code == FormatCode::Wav || code == FormatCode::Wma || code == FormatCode::Mp3) return FormatName(code);
  // Only the file name counts: a dot in a folder's name is no extension.
  const auto nameStart = path.find_last_of('/');
  const std::string_view name = nameStart == std::string_view::npos ? path : path.substr(nameStart + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

}  // namespace quorvane
