#pragma once
#include <optional>
#include <string>

namespace quorvane {

// The cue sheet a disc image keeps inside, as UTF-8 text: a FLAC file's CUESHEET comment, else
// its CUESHEET metadata block written out as a sheet; a WavPack or Monkey's Audio file's
// CUESHEET APE item. Other files, and files without one, give nothing.
std::optional<std::string> ReadEmbeddedSheet(const std::string& path);

}  // namespace quorvane
