#include "cli/SheetSources.h"

#include <charconv>

#include "batch/CoreShare.h"
#include "batch/ParallelEach.h"
#include "writers/EmbeddedSheet.h"

namespace quorvane::cli {
namespace {

bool ParseNumber(const std::string& text, int& number) {
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, number);
  return failure == std::errc() && stop == end && !text.empty();
}

std::string ErrorText(const CueSheetError& error) {
  return error.line > 0 ? "line " + std::to_string(error.line) + ": " + error.message : error.message;
}

}  // namespace

std::optional<std::set<int>> ParseTrackList(const std::string& text, std::string& problem) {
  std::set<int> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    int first = 0;
    int last = 0;
    const bool parsed = dash == std::string::npos
                            ? ParseNumber(item, first) && ParseNumber(item, last)
                            : ParseNumber(item.substr(0, dash), first) && ParseNumber(item.substr(dash + 1), last);
    if (!parsed || first < 0 || last > 99 || first > last) {
      problem = "expected track numbers from 0 to 99 such as 2,5-7";
      return std::nullopt;
    }
    for (int number = first; number <= last; ++number) numbers.insert(number);
    start = comma + 1;
  }
  return numbers;
}

void ExpandSheets(std::vector<FoundSource>& sources, const SheetOptions& options,
                  const std::optional<std::set<int>>& wanted, std::vector<RefusedSheet>& refused) {
  // The .cue files are read first: an image they cut is theirs, even when it holds a sheet of
  // its own (as rippers often embed the same one).
  std::vector<std::optional<SheetTracks>> sheets(sources.size());
  std::set<std::string> cutImages;
  for (std::size_t index = 0; index < sources.size(); ++index) {
    if (!IsCueSheetName(sources[index].path)) continue;
    SheetTracks tracks;
    CueSheetError error;
    if (LoadSheetTracks(sources[index].path, options, tracks, error)) {
      cutImages.insert(tracks.images.begin(), tracks.images.end());
      sheets[index] = std::move(tracks);
    } else {
      refused.push_back({sources[index].path, ErrorText(error)});
    }
  }
  // A library of FLAC files is looked into for sheets on every core.
  std::vector<std::optional<std::string>> embeddedSheets(sources.size());
  ForEachInParallel(
      sources.size(), AvailableCores(), [] { return false; },
      [&](std::size_t index) {
        if (!IsCueSheetName(sources[index].path) && cutImages.count(sources[index].path) == 0)
          embeddedSheets[index] = ReadEmbeddedSheet(sources[index].path);
      });
  std::vector<FoundSource> expanded;
  for (std::size_t index = 0; index < sources.size(); ++index) {
    FoundSource& source = sources[index];
    if (IsCueSheetName(source.path) && !sheets[index]) continue;
    if (!sheets[index]) {
      if (cutImages.count(source.path) > 0) continue;
      const auto& embedded = embeddedSheets[index];
      if (!embedded) {
        expanded.push_back(std::move(source));
        continue;
      }
      SheetTracks tracks;
      CueSheetError error;
      if (!EmbeddedSheetTracks(source.path, *embedded, options, tracks, error)) {
        refused.push_back({source.path, ErrorText(error)});
        continue;
      }
      sheets[index] = std::move(tracks);
    }
    for (auto& track : sheets[index]->tracks) {
      if (wanted && wanted->count(track.number) == 0) continue;
      FoundSource found{track.imagePath, source.subfolder, nullptr};
      found.track = std::make_shared<const SheetTrack>(std::move(track));
      expanded.push_back(std::move(found));
    }
  }
  sources = std::move(expanded);
}

}  // namespace quorvane::cli
