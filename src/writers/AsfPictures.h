#pragma once
#include <optional>
#include <string>
#include <vector>

#include "writers/EmbeddedPicture.h"

namespace quorvane {

// The WM/Picture attributes of the Windows Media file at `path`, read by our own walk of its
// header where the tag library is shown none (see AsfPictureLayout and SourceView): in the
// order the tag library lists them, those it takes for pictures (a type, the data's size, a
// MIME type and a description each ended by a zero character, then exactly that much data).
// Each counts in that order against a PictureBudget, and one that no output could carry is
// passed over after its fields (its data stays empty, its size is in unreadBytes). None when
// the file's pictures are not where the walk looks, so the tag library reads them as they are.
std::optional<std::vector<EmbeddedPicture>> ReadAsfPictures(const std::string& path);

}  // namespace quorvane
