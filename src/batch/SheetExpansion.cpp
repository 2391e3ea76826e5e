/*
 * Expands a list of paths into sources in three passes. The first loads the .cue files and gathers
 * the images they cut, the second reads embedded sheets from the remaining files in parallel, and
 * the third builds the result in list order. The second pass depends on the finished set of cut
 * images, which is why the passes can't be merged.
 */
#include "batch/SheetExpansion.h"

#include <optional>
#include <set>

#include "batch/CoreShare.h"
#include "batch/ParallelEach.h"
#include "writers/EmbeddedSheet.h"

namespace quorvane {
namespace {

std::string ErrorText(const CueSheetError& error) {
  // A line of 0 marks a problem with the sheet as a whole, so no line number is shown.
  return error.line > 0 ? "line " + std::to_string(error.line) + ": " + error.message : error.message;
}

}  // namespace

std::vector<ExpandedSource> ExpandSheets(const std::vector<std::string>& paths, const SheetOptions& options,
                                         std::vector<RefusedSheet>& refused) {
  // The .cue files are read first: an image they cut is theirs, even when it holds a sheet of
  // its own (as rippers often embed the same one).
  std::vector<std::optional<SheetTracks>> sheets(paths.size());
  std::set<std::string> cutImages;
  for (std::size_t index = 0; index < paths.size(); ++index) {
    if (!IsCueSheetName(paths[index])) continue;
    SheetTracks tracks;
    CueSheetError error;
    if (LoadSheetTracks(paths[index], options, tracks, error)) {
      cutImages.insert(tracks.images.begin(), tracks.images.end());
      sheets[index] = std::move(tracks);
    } else {
      refused.push_back({paths[index], ErrorText(error)});
    }
  }
  // A library of FLAC files is looked into for sheets on every core.
  std::vector<std::optional<std::string>> embeddedSheets(paths.size());
  // The threads need no lock: each index writes its own slot of a vector sized beforehand, and the
  // set of cut images is no longer changed.
  ForEachInParallel(
      paths.size(), AvailableCores(), [] { return false; },
      [&](std::size_t index) {
        if (!IsCueSheetName(paths[index]) && cutImages.count(paths[index]) == 0)
          embeddedSheets[index] = ReadEmbeddedSheet(paths[index]);
      });
  std::vector<ExpandedSource> expanded;
  for (std::size_t index = 0; index < paths.size(); ++index) {
    const std::string& path = paths[index];
    // A .cue file without tracks was already refused in the first pass.
    if (IsCueSheetName(path) && !sheets[index]) continue;
    if (!sheets[index]) {
      if (cutImages.count(path) > 0) continue;
      const auto& embedded = embeddedSheets[index];
      if (!embedded) {
        expanded.push_back({index, path, nullptr});
        continue;
      }
      SheetTracks tracks;
      CueSheetError error;
      if (!EmbeddedSheetTracks(path, *embedded, options, tracks, error)) {
        refused.push_back({path, ErrorText(error)});
        continue;
      }
      sheets[index] = std::move(tracks);
    }
    for (auto& track : sheets[index]->tracks) {
      // The path is copied out first, because the track is moved into its shared pointer in the
      // next statement.
      const std::string image = track.imagePath;
      expanded.push_back({index, image, std::make_shared<const SheetTrack>(std::move(track))});
    }
  }
  return expanded;
}

}  // namespace quorvane
