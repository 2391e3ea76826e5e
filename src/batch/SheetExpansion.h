#pragma once
#include <memory>
#include <string>
#include <vector>

#include "batch/SheetTracks.h"

namespace quorvane {

// One source after the sheets among a list were read: a whole file, or one track of a disc
// image. `from` is the place in the list of the file it came from (the sheet, or the image
// holding its sheet).
struct ExpandedSource {
  std::size_t from = 0;
  std::string path;  // the file to convert: the image for a track
  std::shared_ptr<const SheetTrack> track;
};

// A sheet whose tracks could not be found, with where and what is wrong with it.
struct RefusedSheet {
  std::string path;
  std::string reason;  // "line 3: TRACK needs a number from 1 to 99"
};

// Replaces every cue sheet among the paths by its tracks, in the sheet's order, and leaves out
// the images the sheets cut, so that no disc is converted both whole and in tracks; an image
// that holds a sheet of its own (and is cut by none) becomes its tracks too. A sheet that can't
// be read yields no track and is refused.
std::vector<ExpandedSource> ExpandSheets(const std::vector<std::string>& paths, const SheetOptions& options,
                                         std::vector<RefusedSheet>& refused);

}  // namespace quorvane
