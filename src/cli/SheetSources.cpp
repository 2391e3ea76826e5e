#include "cli/SheetSources.h"

#include <charconv>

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
  std::vector<FoundSource> expanded;
  std::set<std::string> cutImages;
  for (auto& source : sources) {
    SheetTracks tracks;
    CueSheetError error;
    bool isSheet = false;
    bool loaded = false;
    if (IsCueSheetName(source.path)) {
      isSheet = true;
      loaded = LoadSheetTracks(source.path, options, tracks, error);
    } else if (const auto sheet = ReadEmbeddedSheet(source.path)) {
      isSheet = true;
      loaded = EmbeddedSheetTracks(source.path, *sheet, options, tracks, error);
    }
    if (!isSheet) {
      expanded.push_back(std::move(source));
      continue;
    }
    if (!loaded) {
      refused.push_back({source.path, ErrorText(error)});
      continue;
    }
    for (const auto& image : tracks.images) cutImages.insert(image);
    for (auto& track : tracks.tracks) {
      if (wanted && wanted->count(track.number) == 0) continue;
      FoundSource found{track.imagePath, source.subfolder, nullptr};
      found.track = std::make_shared<const SheetTrack>(std::move(track));
      expanded.push_back(std::move(found));
    }
  }
  sources.clear();
  for (auto& source : expanded) {
    if (!source.track && cutImages.count(source.path) > 0) continue;
    sources.push_back(std::move(source));
  }
}

}  // namespace quorvane::cli
