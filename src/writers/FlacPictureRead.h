#pragma once
#include <string>
#include <vector>

#include "writers/EmbeddedPicture.h"

namespace quorvane {

// The pictures of a native FLAC stream's picture blocks, in file order, read block by block:
// each counts against a PictureBudget, and one that no output could carry is passed over
// after its fields (its data stays empty, its size is in unreadBytes). A block whose fields
// run past its end is left out, as the tag library leaves it out. Empty when the file is no
// FLAC stream or holds no pictures.
std::vector<EmbeddedPicture> ReadFlacPictures(const std::string& path);
// The same of an Ogg FLAC stream's picture blocks, each read from the pages that carry it.
// Empty when the file is no Ogg FLAC stream as OggFlacLayout walks one, or holds no pictures.
std::vector<EmbeddedPicture> ReadOggFlacPictures(const std::string& path);

}  // namespace quorvane
