#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "writers/EmbeddedPicture.h"
#include "writers/SourceFileRef.h"
#include "writers/SourceTags.h"

namespace quorvane {

// Receives the metadata transfer's diagnostics, one message per call, each ending in "\n".
using MetadataLog = std::function<void(const std::string& message)>;

// Copies the descriptive tags of a source file (title, artist, description, album, track,
// year, genre; one value each, as ReadSourceTags merges them) and its pictures (as
// ReadSourcePictures finds them) into its converted copy. WMA, WMV and ASF destinations get
// the ASF attributes "Title", "Author", "Description", "WM/AlbumTitle", "WM/TrackNumber" (a
// DWORD), "WM/Year", "WM/Genre" and "WM/Picture"; MP3 destinations get ID3v2.3 frames and an
// ID3v1 block that matches them; FLAC, Ogg Vorbis and Opus destinations Vorbis comments (FLAC
// with picture blocks); MP4 destinations their atoms; other destinations (WAV) get nothing.
// Pictures are carried up to 16 MiB in all; one that would pass that, or that an MP4 cover
// can't hold, is left out and the log says so. Nothing is raised: failures go to the log, the
// standard output when none is given, and a destination that could not be tagged stays as
// the converter made it.
void TransferMetadata(const std::string& sourcePath, const std::string& destinationPath);
void TransferMetadata(const std::string& sourcePath, const std::string& destinationPath, const MetadataLog& log);

// A source's tags and pictures, read once for every output made of it, or settled before the
// conversion (a track cut from a disc image takes its own title and number). No tags when the
// source could not be read for them.
struct SourceMetadata {
  std::optional<SourceTags> tags;
  std::vector<EmbeddedPicture> pictures;
};
SourceMetadata ReadSourceMetadata(const SourceFileRef& source);

// Whether outputs of the format (FormatCode) keep tags: all but WAV.
bool FormatTakesTags(int outputFormat);

// The same into an output of a known format (FormatCode) opened under any name, such as the
// descriptor path of a file not yet published; a format that takes no tags (WAV) is left
// alone without a word. False when the tags were to be written and writing them failed; the
// output then can't be trusted.
bool TransferMetadataInto(const std::string& sourcePath, const std::string& destinationFile, int outputFormat,
                          const MetadataLog& log);
bool TransferMetadataInto(const SourceMetadata& source, const std::string& destinationFile, int outputFormat,
                          const MetadataLog& log);

}  // namespace quorvane
