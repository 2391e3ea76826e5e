#pragma once
#include <taglib/id3v2frame.h>
#include <taglib/tbytevector.h>

#include <memory>
#include <string>
#include <vector>

#include "writers/Id3v2TagRead.h"

namespace quorvane {

using Id3v2FramePtr = std::unique_ptr<TagLib::ID3v2::Frame>;

// The frames of every ID3v2 tag in `bytes`, tags in the order they appear, frames in tag
// order. A frame that can't be read (a size that runs past its tag or into text, a text
// encoding no version defines) is passed over and the walk goes on at the next frame header,
// so one damaged frame costs that frame only.
std::vector<Id3v2FramePtr> ReadId3v2Frames(const TagLib::ByteVector& tag);

// The ID3v2 tags of a file, each with its header, in file order: those back to back at its
// start, then one appended at its end (found by its footer, before any APE tag and ID3v1
// block). Pictures no output could carry are passed over unread (ReadId3v2Tag). None when
// the file can't be read.
std::vector<Id3v2TagBytes> ReadId3v2Tags(const std::string& path);

// The frames of one tag of a file, and the pictures passed over unread.
struct Id3v2TagFrames {
  std::vector<Id3v2FramePtr> frames;
  std::vector<EmbeddedPicture> unreadPictures;
};
// The frames of each of the file's ID3v2 tags (ReadId3v2Tags), tag by tag.
std::vector<Id3v2TagFrames> ReadId3v2TagFrames(const std::string& path);

}  // namespace quorvane
