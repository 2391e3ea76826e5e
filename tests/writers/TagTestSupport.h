// Helpers for the tag tests: fixtures made by the ffmpeg command line and tags read back with
// mutagen.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "support/TestMedia.h"
#include "writers/MetadataTransfer.h"

namespace quorvane::test {

using Fields = std::map<std::string, std::string>;

// The system's Python, which has mutagen.
extern const char* const kPython;
// One line per attribute of an ASF file that holds a value: name, mutagen's type, value;
// pictures left out.
extern const char* const kDumpAsf;
// The ID3v2 version, then one line per frame as stored (no translation to ID3v2.4, no ID3v1
// fields merged in); pictures left out.
extern const char* const kDumpId3;
// One second of a 440 Hz tone, as the ffmpeg command line's input.
extern const std::vector<std::string> kOneSecondTone;

void RunOrFail(const std::vector<std::string>& arguments);
void Ffmpeg(std::vector<std::string> arguments);
// What a script prints as lines of a name, a tab and a value.
Fields ReadFields(const std::string& script, const std::string& path);

// A WMA file with the given attributes: name, "text" or "dword", value.
std::string MakeWma(const TempDir& dir, const std::string& name, const std::vector<std::string>& attributes = {});
// An MP3 file as the MP3 writer leaves it: frames, then an ID3v1 block with empty fields and
// genre 12.
std::string MakeUntaggedMp3(const TempDir& dir, const std::string& name);
std::string MakeWav(const TempDir& dir, const std::string& name);

// The tags a destination should carry, whatever the source's layout.
struct ExpectedTags {
  std::string title, artist, description, album, year, genre, track;  // track as "N" or "N/M"
};
Fields Id3v23Frames(const ExpectedTags& t);
// Windows Media keeps the track number as a DWORD and has no place for the total.
Fields AsfAttributes(const ExpectedTags& t);

struct CapturedLog {
  std::string text;
  MetadataLog Sink() {
    return [this](const std::string& message) { text += message; };
  }
};

}  // namespace quorvane::test
