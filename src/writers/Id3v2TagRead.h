#pragma once
#include <taglib/tbytevector.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include "writers/EmbeddedPicture.h"
#include "media/PictureBudget.h"

namespace quorvane {

// One ID3v2 tag of a file as it is read: its bytes, header included, without the frames of
// the attached pictures no output could carry, which are passed over after their first
// fields.
struct Id3v2TagBytes {
  TagLib::ByteVector bytes;
  // The pictures passed over, in the tag's order: type, MIME type, description and size,
  // without their data.
  std::vector<EmbeddedPicture> unreadPictures;
};

// Reads the tag of `tagBytes` bytes (footer included) at `offset`, frame by frame. Each
// picture counts against `budget` in the tag's order. A tag whose frames are not laid out
// back to back (unsynchronised, with an extended header, or damaged from some frame on) is
// read whole from there. None when the file can't be read.
std::optional<Id3v2TagBytes> ReadId3v2Tag(std::ifstream& file, std::uint64_t offset, std::uint64_t tagBytes,
                                          PictureBudget& budget);

}  // namespace quorvane
