#include "cli/NamingTags.h"

#include "writers/ContainerMetadata.h"

namespace quorvane::cli {
namespace {

// The number a tag starts with ("7/12" gives 7, "2004-05-01" gives 2004); 0 when none.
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
  const auto attributes = ReadContainerMetadata(path);
  if (!attributes) return tags;
  for (const auto& attribute : *attributes) {
    if (attribute.name == "Title") tags.title = attribute.text;
    else if (attribute.name == "Author") tags.artist = attribute.text;
    else if (attribute.name == "WM/AlbumTitle") tags.album = attribute.text;
    else if (attribute.name == "WM/Genre") tags.genre = attribute.text;
    else if (attribute.name == "WM/Year") tags.year = LeadingNumber(attribute.text);
    else if (attribute.name == "WM/TrackNumber") tags.track = LeadingNumber(attribute.text);
  }
  return tags;
}

}  // namespace quorvane::cli
