#pragma once
#include <taglib/fileref.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "writers/Id3v2Frames.h"
#include "writers/SourceFileRef.h"
#include "writers/SourceStream.h"

namespace quorvane {

// The tag library's view of a source, read from its read path and picked by its name's
// extension (then by its content). An MPEG file is seen from behind the ID3v2 tags it starts
// with: those are read by our own frame walk, and the tag library would read them whole. A
// FLAC stream's picture blocks (native or in Ogg), an APE tag's picture items, an MP4 file's
// covers, a Windows Media file's WM/Picture attributes and an Ogg Vorbis or Opus file's pictures
// past the carried budget are out of its sight, for the same reason (see SourceView,
// ReadFlacPictures, ReadOggFlacPictures, ReadApePictures, ReadMp4Pictures, ReadAsfPictures and
// ReadOggPictures).
class SourceTagFile {
 public:
  explicit SourceTagFile(const SourceFileRef& source);
  SourceTagFile(const SourceTagFile&) = delete;
  SourceTagFile& operator=(const SourceTagFile&) = delete;

  // Null when the tag library can't read it.
  TagLib::File* File() const;
  const SourceFileRef& Source() const { return source_; }
  // The frames of an MPEG file's ID3v2 tags as our own walk reads them, once, on first use;
  // none for other files.
  const std::vector<Id3v2TagFrames>& Id3v2Tags() const;
  // Where the tag library's view starts: behind an MPEG file's leading ID3v2 tags, else 0.
  std::uint64_t ViewStart() const { return viewStart_; }

 private:
  SourceFileRef source_;
  bool mpegName_ = false;
  std::uint64_t viewStart_ = 0;
  mutable std::optional<std::vector<Id3v2TagFrames>> id3v2Tags_;
  std::unique_ptr<SourceStream> stream_;
  // An MPEG file is opened as one directly, the rest through the tag library's choice.
  std::unique_ptr<TagLib::File> mpeg_;
  std::unique_ptr<TagLib::FileRef> reference_;
};

}  // namespace quorvane
