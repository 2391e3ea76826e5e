/*
 * Collects a file's album through ReadSourceTags and its album artist through TagLib; the two are
 * independent, so a file that TagLib cannot open may still give its album.
 */
#include "writers/AlbumTags.h"

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include "writers/SourceTags.h"

namespace quorvane {

AlbumTags ReadAlbumTags(const std::string& path) {
  AlbumTags tags;
  if (const auto source = ReadSourceTags(path)) tags.album = source->album;
  const TagLib::FileRef file(path.c_str(), false);
  if (file.isNull() || !file.file()) return tags;
  const TagLib::PropertyMap properties = file.file()->properties();
  const auto artist = properties.find("ALBUMARTIST");
  // Of several album artists the first is kept, as UTF-8.
  if (artist != properties.end() && !artist->second.isEmpty()) tags.albumArtist = artist->second.front().to8Bit(true);
  return tags;
}

}  // namespace quorvane
