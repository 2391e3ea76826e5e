#pragma once
#include <taglib/id3v2frame.h>
#include <taglib/tbytevector.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvane {

using Id3v2FramePtr = std::unique_ptr<TagLib::ID3v2::Frame>;

// The frames of every ID3v2 tag in `bytes`, tags in the order they appear, frames in tag
// order. A frame that can't be read (a size that runs past its tag or into text, a text
// encoding no version defines) is passed over and the walk goes on at the next frame header,
// so one damaged frame costs that frame only.
std::vector<Id3v2FramePtr> ReadId3v2Frames(const TagLib::ByteVector& tag);

// The ID3v2 tags of a file, each whole with its header, in file order: those back to back at
// its start, then one appended at its end (found by its footer, before any APE tag and ID3v1
// block). None when the file can't be read.
std::vector<TagLib::ByteVector> ReadId3v2Tags(const std::string& path);

}  // namespace quorvane
