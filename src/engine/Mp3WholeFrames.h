#pragma once
#include <cstdint>
#include <string>

namespace quorvane {

// Cuts an MP3 file written only in part (a full disk, a size limit) after its last whole
// frame, so that it ends where a frame ends; the frames before it are kept. A file that does
// not walk as MPEG audio frames (after any ID3v2 tag, up to any ID3v1 or APE tag) is left as
// it is. False when the file could not be read or cut.
bool CutAfterLastWholeMp3Frame(const std::string& path);

}  // namespace quorvane
