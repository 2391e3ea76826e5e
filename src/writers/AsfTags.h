#pragma once
#include <taglib/asffile.h>

#include <vector>

#include "writers/EmbeddedPicture.h"
#include "writers/SourceTags.h"

namespace quorvane {

// Sets the attributes "Title", "Author", "Description", "WM/AlbumTitle", "WM/TrackNumber" (a
// DWORD), "WM/Year", "WM/Genre" and one "WM/Picture" per picture, and saves the file.
bool WriteAsfTags(TagLib::ASF::File& file, const SourceTags& tags, const std::vector<EmbeddedPicture>& pictures);

}  // namespace quorvane
