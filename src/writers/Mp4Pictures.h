#pragma once
#include <optional>
#include <string>
#include <vector>

#include "writers/EmbeddedPicture.h"

namespace quorvane {

// The covers of the MP4 file at `path`, read by our own walk of its boxes where the tag library
// is shown none (see Mp4CoverLayout and SourceView): the images it takes, in file order, each a
// front cover without a description, its MIME type the one its `data` box names ("image/" for
// none). Each counts in that order against a PictureBudget, and one that no output could carry
// is passed over (its data stays empty, its size is in unreadBytes). None when the file's
// covers are not where the walk looks, so the tag library reads them as they are.
std::optional<std::vector<EmbeddedPicture>> ReadMp4Pictures(const std::string& path);

}  // namespace quorvane
