#pragma once
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// A descriptive attribute under its Windows Media name ("Title", "WM/AlbumTitle", ...), as
// UTF-8 text.
struct TextAttribute {
  std::string name;
  std::string text;
};

// The container-level metadata that libavformat reads from a file (title, author or artist,
// comment, album or product, track, date or year, genre), under Windows Media names. Empty when the file
// can't be opened as media.
std::optional<std::vector<TextAttribute>> ReadContainerMetadata(const std::string& path);

}  // namespace quorvane
