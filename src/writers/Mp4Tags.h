#pragma once
#include <taglib/mp4file.h>

#include <vector>

#include "writers/EmbeddedPicture.h"
#include "writers/SourceTags.h"

namespace quorvane {

// Sets the atoms ©nam, ©ART, ©alb, ©day, ©gen, trkn (number and total) and ©cmt, and one cover
// per picture in covr, and saves the file. A cover atom names only the image's format (JPEG,
// PNG, BMP, GIF), not its type or description; a picture of another format is left out.
bool WriteMp4Tags(TagLib::MP4::File& file, const SourceTags& tags, const std::vector<EmbeddedPicture>& pictures);

}  // namespace quorvane
