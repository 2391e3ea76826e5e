#include "cli/NamingTags.h"

#include "writers/SourceTags.h"

namespace quorvane::cli {

NamingTags ReadNamingTags(const std::string& path) {
  NamingTags tags;
  // The same merged tags the outputs are tagged with.
  const std::optional<SourceTags> source = ReadSourceTags(path);
  return source ? NamingTagsOf(*source) : tags;
}

NamingTags NamingTagsOf(const SourceTags& source) {
  NamingTags tags;
  tags.title = source.title;
  tags.artist = source.artist;
  tags.album = source.album;
  tags.genre = source.genre;
  // A year too long to be one names nothing.
  const unsigned year = YearNumber(source.year);
  tags.year = year > 99999 ? 0 : static_cast<int>(year);
  tags.track = source.track;
  return tags;
}

}  // namespace quorvane::cli
