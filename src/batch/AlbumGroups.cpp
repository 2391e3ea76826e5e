#include "batch/AlbumGroups.h"

#include <filesystem>
#include <map>
#include <string>

#include "writers/AlbumTags.h"

namespace quorvane {

std::vector<std::size_t> GroupAlbums(const std::vector<BatchSource>& sources) {
  std::map<std::string, std::size_t> albums;
  std::vector<std::size_t> grouped;
  for (const auto& source : sources) {
    const AlbumTags tags = ReadAlbumTags(source.path);
    // A zero byte keeps the parts apart: no tag or folder holds one.
    const std::string key =
        tags.album.empty()
            ? std::string(1, '\0') + std::filesystem::absolute(source.path).lexically_normal().parent_path().string()
            : tags.album + '\0' + tags.albumArtist;
    grouped.push_back(albums.emplace(key, albums.size()).first->second);
  }
  return grouped;
}

}  // namespace quorvane
