#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "writers/EmbeddedPicture.h"

namespace TagLib::APE {
class Tag;
}

namespace quorvane {

// The picture type an APE tag item's name gives: "Cover Art (Back)" is the back cover, and so
// on for the names taggers give the 21 ID3v2 types, in any case; another "Cover Art" name is
// a front cover. None for a name that is no picture's.
std::optional<int> PictureTypeOfApeItem(std::string_view name);

// The pictures an APE tag holds: its binary items with a picture's name, each the image's file
// name, a zero byte, then the image. No description; the MIME type the image's first bytes
// tell. The front cover comes first, then the others by type.
std::vector<EmbeddedPicture> ReadApePictures(const TagLib::APE::Tag& tag);

}  // namespace quorvane
