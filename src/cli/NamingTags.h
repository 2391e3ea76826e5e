#pragma once
#include <string>

#include "writers/SourceTags.h"

namespace quorvane::cli {

// The tags output names are made from. Text fields are empty and numbers 0 when the source
// has none.
struct NamingTags {
  std::string title;
  std::string artist;
  std::string album;
  std::string genre;
  int year = 0;
  int track = 0;
};

// The source's tags; all empty when it has none or can't be read.
NamingTags ReadNamingTags(const std::string& path);

// The naming fields of tags known already (a track's, from its sheet).
NamingTags NamingTagsOf(const SourceTags& tags);

}  // namespace quorvane::cli
