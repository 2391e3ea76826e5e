#pragma once
#include <taglib/flacfile.h>

namespace quorvane {

// Saves a FLAC file's Vorbis comment and pictures as TagLib has them into the room the file's
// metadata blocks already take before its audio (a comment and padding, as the encoder wrote
// them), with padding filling what is left, so that the audio is never moved. Where they don't
// fit, TagLib saves the file, moving the audio once. TagLib moves it even when the tags fit
// once the padding would exceed a hundredth of the file, which on a short track costs a whole
// rewrite of the file for a few bytes of tags.
bool SaveFlacMetadata(TagLib::FLAC::File& file);

}  // namespace quorvane
