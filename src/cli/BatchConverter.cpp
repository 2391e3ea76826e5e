#include "cli/BatchConverter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "batch/BatchRunner.h"
#include "batch/CoreShare.h"
#include "batch/ParallelEach.h"
#include "cli/BatchLines.h"
#include "cli/JsonRecords.h"
#include "cli/OutputLayout.h"
#include "cli/PlanReport.h"
#include "cli/TerminalText.h"
#include "media/FormatLookup.h"
#include "output/OutputNames.h"

namespace quorvane::cli {
namespace {

constexpr char kFolderRefusal[] = "it is a folder (use -r)";
constexpr std::size_t kPlanningStep = 100;

// "Planning: N/M files" on the terminal, redrawn in place every few files and erased once all
// are planned.
void ShowPlanning(std::size_t planned, std::size_t total) {
  if (planned == total) {
    if (total >= kPlanningStep) std::fputs("\r\x1b[2K", stderr);
  } else if (planned % kPlanningStep == 0) {
    std::fprintf(stderr, "\rPlanning: %zu/%zu files", planned, total);
  } else {
    return;
  }
  std::fflush(stderr);
}

ExistingChoice ChoiceFor(OnExists onExists) {
  switch (onExists) {
    case OnExists::Overwrite:
      return ExistingChoice::Overwrite;
    case OnExists::Skip:
      return ExistingChoice::Skip;
    case OnExists::Rename:
      break;
  }
  return ExistingChoice::Rename;
}

// The job without output stems: they read tags, which PrepareSources does on every job.
BatchJob JobFrom(const CommandLineOptions& options) {
  BatchJob job;
  job.settings = options.settings;
  job.destinationFolder = options.outputFolder;
  for (const auto& found : options.sources) {
    BatchSource source;
    source.path = found.path;
    source.rangeBegin = options.rangeBegin;
    source.rangeEnd = options.rangeEnd;
    source.startTime = options.startTime;
    source.endTime = options.endTime;
    if (found.track) {
      // A track is its range of the disc image, with the sheet's tags.
      source.startTime = found.track->startTime;
      source.endTime = found.track->endTime;
      source.tags = found.track->metadata;
    }
    job.sources.push_back(std::move(source));
  }
  return job;
}

}  // namespace

BatchConverter::BatchConverter(CommandLineOptions options, const std::atomic<bool>& stopRequested)
    : options_(std::move(options)), stopRequested_(stopRequested) {}

int BatchConverter::Run() {
  std::FILE* const lines = options_.json ? stderr : stdout;
  for (const auto& folder : options_.unreadableFolders)
    std::fprintf(stderr, "%s\n", EscapeControlCharacters(folder).c_str());
  for (const auto& folder : options_.notSearchedFolders)
    std::fprintf(stderr, "%s: not searched: it is the output folder\n", EscapeControlCharacters(folder).c_str());
  for (const auto& folder : options_.refusedFolders) {
    // A folder named as a source is a file of the batch that fails; a dry run only warns of it.
    if (options_.dryRun)
      std::fprintf(stderr, "%s: cannot convert: %s\n", EscapeControlCharacters(folder).c_str(), kFolderRefusal);
    else
      std::fprintf(lines, "%s: Converting failed: %s\n", EscapeControlCharacters(folder).c_str(), kFolderRefusal);
    if (options_.json && !options_.dryRun)
      std::fputs(FileRecordJson({folder, {}, "failed", kFolderRefusal, {}, 0, 0, {}}).c_str(), stdout);
  }
  for (const auto& sheet : options_.refusedSheets) {
    // Nothing of a sheet that can't be read is converted; a dry run only warns of it.
    std::fprintf(options_.dryRun ? stderr : lines, "%s: %s: %s\n", EscapeControlCharacters(sheet.path).c_str(),
                 options_.dryRun ? "cannot convert" : "Converting failed",
                 EscapeControlCharacters(sheet.reason).c_str());
    if (options_.json && !options_.dryRun)
      std::fputs(FileRecordJson({sheet.path, {}, "failed", sheet.reason, {}, 0, 0, {}}).c_str(), stdout);
  }
  const int refused = static_cast<int>(options_.refusedFolders.size() + options_.refusedSheets.size());
  const int unreadable = static_cast<int>(options_.unreadableFolders.size());
  // Every output is settled before anything runs, in command-line order, so that the batch
  // writes the same files whatever the number of jobs, and a dry run shows just those.
  // Planning opens every source once (its tags for --name, its streams for their outputs, its
  // length for the estimate), on every job at once; a stop during it leaves out every file.
  const bool terminal = isatty(STDERR_FILENO) == 1;
  BatchJob job = JobFrom(options_);
  const std::size_t total = job.sources.size();
  const int format = options_.settings.General.OutputFormat;
  const std::string extension = FormatName(format);
  std::vector<SourceProbe> probes(total);
  std::atomic<std::size_t> prepared{0};
  std::mutex planningView;
  ForEachInParallel(
      total, std::max(1u, options_.jobs), [this] { return stopRequested_.load(); },
      [&](std::size_t index) {
        BatchSource& source = job.sources[index];
        source.outputStem = OutputStem(options_, options_.sources[index], extension);
        // A track's length is known from its sheet, whose image was opened when the sheet was
        // read: a disc of 99 tracks is not opened 99 times more.
        const auto& track = options_.sources[index].track;
        probes[index] = track ? SourceProbe{1, track->seconds} : ProbeSource(source, format);
        if (terminal) {
          const std::lock_guard<std::mutex> lock(planningView);
          ShowPlanning(++prepared, total);
        }
      });
  // A library's worth of sources is held once, in the job, from here on.
  std::vector<FoundSource>().swap(options_.sources);
  const ExistingChoice choice = ChoiceFor(options_.onExists);
  BatchRunner runner(std::move(job), [choice](const std::string&) { return choice; },
                     options_.dryRun ? OutputPlan::StaleTemporaries::Leave : OutputPlan::StaleTemporaries::Remove);
  runner.SetProbes(std::move(probes));
  std::vector<PlannedSource> plans;
  plans.reserve(total);
  for (std::size_t index = 0; index < total && !stopRequested_; ++index) {
    const BatchSource& source = runner.Job().sources[index];
    // The folders of a kept tree or a pattern exist before the plan looks into them, so that
    // outputs are compared by the folders they really land in. One that can't be made fails
    // its file with the system's reason when the output is created.
    if (!options_.dryRun && !source.outputStem.empty()) {
      std::error_code ignored;
      std::filesystem::create_directories(FolderOf(source.outputStem), ignored);
    }
    plans.push_back(*runner.Plan(index));
  }
  if (options_.dryRun) {
    stopped_ = stopRequested_;
    if (!stopped_) PrintPlan(runner.Job(), plans, lines, options_.json);
    return refused + unreadable;
  }
  if (stopRequested_) {
    // Stopped while planning: nothing was begun.
    BatchSummary summary;
    summary.leftOut = static_cast<int>(total);
    summary.stopRequested = true;
    BatchLines view(runner.Job(), 1, stopRequested_, {lines, options_.json, terminal, refused});
    view.BatchFinished(summary);
    stopped_ = true;
    return view.Summary().failed + unreadable;
  }

  const auto toConvert = static_cast<unsigned>(
      std::count_if(plans.begin(), plans.end(), [](const PlannedSource& plan) { return !plan.Skipped(); }));
  const unsigned jobs = std::max(1u, std::min(options_.jobs, toConvert));
  // The cores are shared between the files converted at once and the segments of each.
  runner.SetEncoderInstances(EncoderInstancesPerJob(jobs));
  // The tag transfer's diagnostics go with the human lines, escaped: with --json the standard
  // output holds records alone.
  if (options_.verbose) {
    runner.SetMetadataLog([lines](std::string message) {
      const bool line = !message.empty() && message.back() == '\n';
      if (line) message.pop_back();
      std::fputs((EscapeControlCharacters(message) + (line ? "\n" : "")).c_str(), lines);
      std::fflush(lines);
    });
  } else {
    runner.SetMetadataLog([](const std::string&) {});
  }
  BatchLines view(runner.Job(), jobs, stopRequested_, {lines, options_.json, terminal, refused});
  runner.Run(view, jobs, std::move(plans));
  stopped_ = view.Summary().stopRequested;
  return view.Summary().failed + unreadable;
}

}  // namespace quorvane::cli
