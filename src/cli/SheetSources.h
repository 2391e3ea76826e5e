#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "batch/SheetExpansion.h"
#include "cli/SourceCollector.h"

namespace quorvane::cli {

// The track numbers "--tracks 2,5-7" names; nothing and a reason when the text names none.
std::optional<std::set<int>> ParseTrackList(const std::string& text, std::string& problem);

// Replaces every cue sheet among the sources by its tracks, in the sheet's order (only those
// `wanted` names when given), and leaves out the images the sheets cut, so that no disc is
// converted both whole and in tracks. A sheet that can't be read yields no track.
void ExpandSheets(std::vector<FoundSource>& sources, const SheetOptions& options,
                  const std::optional<std::set<int>>& wanted, std::vector<RefusedSheet>& refused);

}  // namespace quorvane::cli
