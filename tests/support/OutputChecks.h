#pragma once
#include <string>

namespace quorvane::test {

// Whether a WAV file's RIFF and data sizes tell exactly what the file holds: the RIFF size
// covers the whole file and the data chunk ends where the file ends. Explains in `why` when not.
bool WavHeaderIsHonest(const std::string& path, std::string* why = nullptr);

// Whether an MP3 file is whole MPEG audio frames from its ID3v2 tag (if any) to its end or
// its ID3v1 tag: the shape a file has when nothing was cut off or overwritten.
bool Mp3FramesAreWhole(const std::string& path, std::string* why = nullptr);

// Checks an output by its extension (.wav or .mp3; others are decoded by the ffmpeg command
// line) and explains what is wrong when it is not a valid file.
bool OutputIsValid(const std::string& path, std::string* why = nullptr);

}  // namespace quorvane::test
