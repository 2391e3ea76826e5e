#include "writers/SourceTagFile.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <cctype>

#include "media/Id3v2Extent.h"

namespace quorvane {
namespace {

// The frame header type, which the tag library keeps for its frames and their factory.
struct FrameHeaderName : TagLib::ID3v2::Frame {
  using Header = TagLib::ID3v2::Frame::Header;
};

// Keeps every ID3v2 frame of an MPEG file as its bytes: those tags are read by our own frame
// walk, so the tag library's reading of them (which takes quadratic time over a genre of
// repeated references) is never needed.
class OpaqueFrameFactory : public TagLib::ID3v2::FrameFactory {
 public:
  static OpaqueFrameFactory& Instance() {
    static OpaqueFrameFactory factory;
    return factory;
  }

 protected:
  bool updateFrame(FrameHeaderName::Header*) const override { return false; }
};

bool IsMpegName(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "mp3" || extension == "mp2" || extension == "aac";
}

}  // namespace

SourceTagFile::SourceTagFile(const SourceFileRef& source)
    : source_(source),
      mpegName_(IsMpegName(source.name)),
      viewStart_(mpegName_ ? LeadingId3v2Bytes(source.readPath) : 0) {
  stream_ = std::make_unique<SourceStream>(source.readPath, source.name, viewStart_);
  if (!stream_->isOpen()) return;
  if (mpegName_) {
    mpeg_ = std::make_unique<TagLib::MPEG::File>(stream_.get(), &OpaqueFrameFactory::Instance(), false);
    return;
  }
  reference_ = std::make_unique<TagLib::FileRef>(stream_.get(), false);
}

const std::vector<Id3v2TagFrames>& SourceTagFile::Id3v2Tags() const {
  if (!id3v2Tags_) id3v2Tags_ = mpegName_ ? ReadId3v2TagFrames(source_.readPath) : std::vector<Id3v2TagFrames>();
  return *id3v2Tags_;
}

TagLib::File* SourceTagFile::File() const {
  if (mpeg_) return mpeg_->isValid() ? mpeg_.get() : nullptr;
  return reference_ && !reference_->isNull() ? reference_->file() : nullptr;
}

}  // namespace quorvane
