#pragma once
#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

#include <vector>

#include "writers/EmbeddedPicture.h"
#include "writers/SourceTags.h"

namespace quorvane {

// Sets the Vorbis comments TITLE, ARTIST, ALBUM, DATE, GENRE, TRACKNUMBER, TRACKTOTAL and
// COMMENT (the description), and adds each picture as a METADATA_BLOCK_PICTURE comment, as
// Ogg Vorbis and Opus keep them. The caller saves the file.
void SetXiphComments(TagLib::Ogg::XiphComment& comments, const SourceTags& tags,
                     const std::vector<EmbeddedPicture>& pictures);

// The same comments in a FLAC file, with the pictures as picture blocks, and saves the file.
bool WriteFlacTags(TagLib::FLAC::File& file, const SourceTags& tags, const std::vector<EmbeddedPicture>& pictures);

}  // namespace quorvane
