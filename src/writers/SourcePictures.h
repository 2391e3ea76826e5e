#pragma once
#include <string>
#include <vector>

#include "writers/EmbeddedPicture.h"
#include "writers/SourceFileRef.h"
#include "writers/SourceTagFile.h"

namespace quorvane {

// The pictures a file's tags hold, from the first of its tags that holds any, in the order the
// tags count for ReadSourceTags: ID3v2 attached pictures (MP3, WAV, AIFF, TrueAudio, an ID3v2
// tag in FLAC), FLAC picture blocks (native or in Ogg), Vorbis comments'
// METADATA_BLOCK_PICTURE (Ogg Vorbis, Opus, Ogg FLAC), MP4 cover atoms (front covers without a
// description), Windows Media WM/Picture attributes, APE tags' "Cover Art (...)" items (MP3,
// Monkey's Audio, WavPack, Musepack). A file where the tag library finds none gives the
// attached-picture streams libavformat shows (Matroska covers among them). Empty when there are
// none.
std::vector<EmbeddedPicture> ReadSourcePictures(const std::string& path);
std::vector<EmbeddedPicture> ReadSourcePictures(const SourceFileRef& source);
// The same from a source already open for its tags.
std::vector<EmbeddedPicture> ReadSourcePictures(const SourceTagFile& file);

}  // namespace quorvane
