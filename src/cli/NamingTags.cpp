#include "cli/NamingTags.h"

#include "writers/SourceTags.h"

namespace quorvane::cli {
namespace {

// The number a tag starts with ("2004-05-01" gives 2004); 0 when none.
int LeadingNumber(const std::string& text) {
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 99999) return 0;
  }
  return static_cast<int>(value);
}

}  // namespace

NamingTags ReadNamingTags(const std::string& path) {
  NamingTags tags;
  // The same merged tags the outputs are tagged with.
  const std::optional<SourceTags> source = ReadSourceTags(path);
  if (!source) return tags;
  tags.title = source->title;
  tags.artist = source->artist;
  tags.album = source->album;
  tags.genre = source->genre;
  tags.year = LeadingNumber(source->year);
  tags.track = source->track;
  return tags;
}

}  // namespace quorvane::cli
