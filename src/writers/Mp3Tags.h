#pragma once
#include <taglib/mpegfile.h>

#include <vector>

#include "writers/EmbeddedPicture.h"
#include "writers/SourceTags.h"

namespace quorvane {

// Writes an ID3v2.3 tag (text frames, a comment and one attached picture per picture) and an
// ID3v1 block that matches it, and saves the file.
bool WriteMp3Tags(TagLib::MPEG::File& file, const SourceTags& tags, const std::vector<EmbeddedPicture>& pictures);

}  // namespace quorvane
