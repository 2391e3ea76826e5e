/*
 * Reports a plan that is already settled, source by source, comparing the path each output got
 * with the one it would have had. Text lines and JSON records are gathered side by side and
 * written once per source, and the totals follow.
 */
#include "cli/PlanReport.h"

#include <cstdio>

#include "cli/JsonRecords.h"
#include "cli/TerminalText.h"
#include "output/OutputNames.h"

namespace quorvane::cli {
namespace {

// Both paths are escaped here but `what` isn't, so a caller that puts a file name in it escapes
// that name first.
std::string Line(const std::string& source, const std::string& output, const std::string& what) {
  return EscapeControlCharacters(source) + " -> " + EscapeControlCharacters(output) + ": " + what + "\n";
}

}  // namespace

void PrintPlan(const BatchJob& job, const std::vector<PlannedSource>& plans, std::FILE* lines, bool json) {
  std::size_t skipped = 0;
  for (std::size_t index = 0; index < plans.size(); ++index) {
    // Plans and sources are matched by position, so both lists must have the same order.
    const std::string& source = job.sources[index].path;
    std::vector<PlannedRecordOutput> records;
    std::string text;
    // A skipped source adds no records, so its JSON object has an empty list of outputs.
    if (plans[index].Skipped()) {
      ++skipped;
      text = EscapeControlCharacters(source) + ": skipped, its output exists\n";
    } else {
      const auto& planned = plans[index].outputs->Planned();
      for (std::size_t stream = 0; stream < planned.size(); ++stream) {
        // Later streams are named after the path the first output really got, so a rename of the
        // first one doesn't make them count as renamed too.
        const std::string asked = stream == 0 ? FirstOutputPath(job, job.sources[index])
                                              : StreamOutputName(planned.front().path, static_cast<int>(stream) + 1);
        const PlannedOutput& output = planned[stream];
        if (output.path.empty()) {
          records.push_back({asked, "skip", ""});
          text += Line(source, asked, "left out, the file exists");
        } else if (output.replaces) {
          records.push_back({output.path, "replace", ""});
          text += Line(source, output.path, "replaces the existing file");
        } else if (output.path != asked) {
          records.push_back({output.path, "rename", asked});
          text += Line(source, output.path, "new file (" + EscapeControlCharacters(NameOf(asked)) + " is taken)");
        } else {
          records.push_back({output.path, "new", ""});
          text += Line(source, output.path, "new file");
        }
      }
    }
    std::fputs(text.c_str(), lines);
    if (json) std::fputs(PlanRecordJson(source, plans[index].Skipped(), records).c_str(), stdout);
  }
  std::fprintf(lines, "Plan: %zu to convert, %zu skipped; nothing was written.\n", plans.size() - skipped, skipped);
}

}  // namespace quorvane::cli
