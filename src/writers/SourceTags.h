#pragma once
#include <optional>
#include <string>

#include "writers/SourceFileRef.h"
#include "writers/SourceTagFile.h"

namespace quorvane {

// The descriptive tags of a source, one value per field, as UTF-8 text. Empty text and 0 mean
// the source holds none.
struct SourceTags {
  std::string title, artist, description, album, year, genre;
  int track = 0;       // counted from 1
  int trackTotal = 0;  // the M of a track given as "N/M"
  // Fields a source's own tags are not read for, set when a track's tags come from elsewhere
  // (a cue sheet): written where the output format has a place for them.
  std::string albumArtist, composer, isrc;
  int disc = 0;
  int discTotal = 0;
};

bool IsEmpty(const SourceTags& tags);

// The number a year's text starts with: "2003-05-01" gives 2003; 0 when none.
unsigned YearNumber(const std::string& year);

// What a file's tags say, merged field by field: each field takes the first non-empty value
// in a fixed order of the file's tags. MP3: the ID3v2 tags in file order, then APE, then
// ID3v1; WAV: the id3 chunk, then the INFO list; Windows Media: the extended content
// description, then the content description; FLAC: its Vorbis comments, then ID3v2, then
// ID3v1; Ogg: its Vorbis comments; MP4: its atoms; APE, WavPack and Musepack: APE, then
// ID3v1; TrueAudio: ID3v2, then ID3v1; AIFF: its ID3v2 chunk. libavformat's
// container metadata fills whatever is still empty in formats TagLib does not read field by
// field, and in files where it found nothing. A genre given by number, as in "17" or
// "(17)", becomes its name. Empty when the file is neither a tagged format nor media at all.
std::optional<SourceTags> ReadSourceTags(const std::string& path);
std::optional<SourceTags> ReadSourceTags(const SourceFileRef& source);
// The same from a source already open for its tags.
std::optional<SourceTags> ReadSourceTags(const SourceTagFile& file);

}  // namespace quorvane
