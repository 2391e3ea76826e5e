/*
 * Reads the list of wanted tracks and replaces sheets among the sources by the tracks they hold,
 * keeping just the wanted ones.
 */
#include "cli/SheetSources.h"

#include <charconv>

namespace quorvane::cli {
namespace {

bool ParseNumber(const std::string& text, int& number) {
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, number);
  // Requiring the number to reach the end refuses text such as "5x".
  return failure == std::errc() && stop == end && !text.empty();
}

}  // namespace

std::optional<std::set<int>> ParseTrackList(const std::string& text, std::string& problem) {
  std::set<int> numbers;
  std::size_t start = 0;
  // With "<=", an empty text or a trailing comma still yields an empty item, which is then
  // refused.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    int first = 0;
    int last = 0;
    // A single number is read as both ends, so 2 works like 2-2.
    const bool parsed = dash == std::string::npos
                            ? ParseNumber(item, first) && ParseNumber(item, last)
                            : ParseNumber(item.substr(0, dash), first) && ParseNumber(item.substr(dash + 1), last);
    if (!parsed || first < 0 || last > 99 || first > last) {
      problem = "expected track numbers from 0 to 99 such as 2,5-7";
      return std::nullopt;
    }
    // The set absorbs repeats: "2,1-3" gives 1, 2 and 3.
    for (int number = first; number <= last; ++number) numbers.insert(number);
    start = comma + 1;
  }
  return numbers;
}

void ExpandSheets(std::vector<FoundSource>& sources, const SheetOptions& options,
                  const std::optional<std::set<int>>& wanted, std::vector<RefusedSheet>& refused) {
  std::vector<std::string> paths;
  for (const auto& source : sources) paths.push_back(source.path);
  std::vector<FoundSource> kept;
  for (auto& found : quorvane::ExpandSheets(paths, options, refused)) {
    // The filter applies to tracks alone; ordinary files stay whatever was asked for.
    if (found.track && wanted && wanted->count(found.track->number) == 0) continue;
    // `from` is the position in the old list, which therefore has to stay intact until the loop
    // ends.
    kept.push_back({std::move(found.path), sources[found.from].subfolder, std::move(found.track)});
  }
  sources = std::move(kept);
}

}  // namespace quorvane::cli
