#pragma once
#include <optional>
#include <string>
#include <vector>

#include "writers/EmbeddedPicture.h"

namespace quorvane {

// The pictures of the Ogg Vorbis or Opus file at `path`, read by our own walk of its comment
// packet where the tag library is shown it without those past the carried budget (see
// OggCommentLayout and SourceView): its METADATA_BLOCK_PICTURE and COVERART comments in
// packet order, those within the budget decoded as the tag library decodes them (one it would
// not take is left out), the others by their block's fields alone (their data stays empty,
// its size is in unreadBytes; the rest of their text is not read, so one damaged further on is
// listed all the same). None when the walk passes over no picture, or the file is not as it
// expects: the tag library then reads every picture as it is.
std::optional<std::vector<EmbeddedPicture>> ReadOggPictures(const std::string& path);

}  // namespace quorvane
