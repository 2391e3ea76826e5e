#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "batch/CueSheet.h"
#include "writers/MetadataTransfer.h"

namespace quorvane {

// One track of a disc image: a range of the image with its own tags.
struct SheetTrack {
  int number = 0;  // 0 for the audio before the first track (kept only when asked for)
  std::string imagePath;
  std::int64_t startTime = 0;  // 100-ns units from the image's start
  std::int64_t endTime = -1;   // -1: to the image's end
  double seconds = 0;          // the track's length
  std::shared_ptr<const SourceMetadata> metadata;
};

struct SheetTracks {
  std::string sheetPath;            // the .cue file, or the image that holds its sheet
  std::vector<std::string> images;  // the images the sheet's FILE entries found
  std::vector<SheetTrack> tracks;
};

// How the ranges are cut: audio before the first track's INDEX 01 is dropped unless kept as
// a track of its own, numbered 0.
struct SheetOptions {
  bool hiddenTrack = false;
};

// Whether a path names a cue sheet (its extension is "cue", in any case).
bool IsCueSheetName(const std::string& path);

// Reads a .cue file and finds its tracks: text encoding, parsing and every image's length are
// checked before any track is given, so a bad sheet yields none. A FILE entry finds its image
// beside the sheet by its name, else by the same name in another case, else by the same name
// with any other media extension (a sheet written for disc.wav beside disc.flac).
bool LoadSheetTracks(const std::string& sheetPath, const SheetOptions& options, SheetTracks& tracks,
                     CueSheetError& error);

// The tracks of a sheet kept inside an image (every FILE entry stands for the image itself).
bool EmbeddedSheetTracks(const std::string& imagePath, const std::string& sheetText, const SheetOptions& options,
                         SheetTracks& tracks, CueSheetError& error);

// 100-ns units for a sheet time; a range's start in these units lands on the sheet's sample
// at any rate, as the media graph rounds a start up to the next sample.
std::int64_t CueFramesToMediaTime(CueFrames frames);

// A track's output name without extension: "NN Title", or "NN" for a track without title,
// with characters no file name can hold replaced.
std::string TrackFileStem(const SheetTrack& track);

}  // namespace quorvane
