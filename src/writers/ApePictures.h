#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "writers/EmbeddedPicture.h"

namespace quorvane {

// The picture type an APE tag item's name gives: "Cover Art (Back)" is the back cover, and so
// on for the names taggers give the 21 ID3v2 types, in any case; another "Cover Art" name is
// a front cover. None for a name that is no picture's.
std::optional<int> PictureTypeOfApeItem(std::string_view name);

// The pictures of the APE tag that ends the file at `path` (before any ID3v1 tag): its binary
// items with a picture's name, each the image's file name, a zero byte, then the image. No
// description; the MIME type the image's first bytes tell. As the tag library takes the items,
// of those with the same name in any case only the last counts, and an item that runs past the
// tag is none. The front cover comes first, then the others by type, then by name. Each counts
// in that order against a PictureBudget, and one that no output could carry is passed over
// after its file name (its data stays empty, its size is in unreadBytes). Empty when there is
// no such tag.
std::vector<EmbeddedPicture> ReadApePictures(const std::string& path);

}  // namespace quorvane
