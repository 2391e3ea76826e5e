/*
 * Picks the TagLib file class for an output by its format code and opens it over the stream held
 * beside it. The code alone decides, so neither the path's extension nor the content is used to
 * choose.
 */
#include "writers/OutputTagFile.h"

#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>

#include "media/FormatLookup.h"

namespace quorvane {
namespace {

// The final false skips reading the audio properties, which tagging doesn't need. TagLib doesn't
// take ownership of the stream, so it has to outlive the file returned here.
std::unique_ptr<TagLib::File> OpenOver(TagLib::IOStream* stream, int outputFormat) {
  auto* frames = TagLib::ID3v2::FrameFactory::instance();
  switch (outputFormat) {
    case FormatCode::Mp3: return std::make_unique<TagLib::MPEG::File>(stream, frames, false);
    case FormatCode::Wma: return std::make_unique<TagLib::ASF::File>(stream, false);
    case FormatCode::Ogg: return std::make_unique<TagLib::Ogg::Vorbis::File>(stream, false);
    case FormatCode::Flac: return std::make_unique<TagLib::FLAC::File>(stream, frames, false);
    case FormatCode::Opus: return std::make_unique<TagLib::Ogg::Opus::File>(stream, false);
    case FormatCode::M4a: return std::make_unique<TagLib::MP4::File>(stream, false);
    default: return nullptr;
  }
}

}  // namespace

// The file points into `stream_`, which is declared first and so is built before it and destroyed
// after it; keep that order. A stream that didn't open gives a null File().
OutputTagFile::OutputTagFile(const std::string& path, int outputFormat)
    : stream_(path), file_(stream_.isOpen() ? OpenOver(&stream_, outputFormat) : nullptr) {}

}  // namespace quorvane
