#pragma once
#include <string>

namespace quorvane {

// The tags that say which album a file belongs to; empty texts when it has none.
struct AlbumTags {
  std::string album;
  std::string albumArtist;
};

AlbumTags ReadAlbumTags(const std::string& path);

}  // namespace quorvane
