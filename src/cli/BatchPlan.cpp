/*
 * Settles a destination for each source in command-line order and groups the files that write to
 * the same path into chains. Chains hold indices into the plan's files, not paths. A file with an
 * empty destination stays in the plan but joins no chain.
 */
#include "cli/BatchPlan.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/BatchNaming.h"
#include "writers/FormatLookup.h"

namespace quorvane::cli {
namespace fs = std::filesystem;

BatchPlan PlanBatch(const CommandLineOptions& options) {
  const std::string extension = FormatName(options.settings.General.OutputFormat);
  const bool besideSource = options.outputFolder.empty();
  std::set<std::string> claimed;
  // Nothing is written while planning, so the disk alone would not show a clash between two
  // sources of this batch.
  const auto taken = [&claimed](const std::string& path) { return claimed.count(path) > 0 || PathExists(path); };
  BatchPlan plan;
  std::map<std::string, std::size_t> chainOfDestination;
  for (const auto& source : options.files) {
    PlannedFile file{source, {}};
    // A missing source still gets its (failing) run, so it is reported like any failure.
    const fs::path sourcePath(source);
    const fs::path folder = besideSource ? sourcePath.parent_path() : fs::path(options.outputFolder);
    // Only the last extension is replaced: "a.b.wav" becomes "a.b.mp3" when the extension is
    // "mp3".
    std::string destination = (folder / sourcePath.stem()).string() + "." + extension;
    if (taken(destination)) {
      if (options.onExists == OnExists::Rename) destination = AutoRename(destination, taken);
      if (options.onExists == OnExists::Skip) destination.clear();
    }
    if (!destination.empty()) {
      claimed.insert(destination);
      // Under Overwrite a destination can repeat: if files 0 and 2 share one, its chain is {0, 2}.
      const auto [chain, added] = chainOfDestination.try_emplace(destination, plan.chains.size());
      if (added) plan.chains.emplace_back();
      plan.chains[chain->second].push_back(plan.files.size());
    }
    file.destination = destination;
    plan.files.push_back(std::move(file));
  }
  return plan;
}

}  // namespace quorvane::cli
