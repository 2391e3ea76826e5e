#include "cli/BatchConverter.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "batch/BatchRunner.h"
#include "batch/CoreShare.h"
#include "cli/AudioLength.h"
#include "cli/JsonRecords.h"
#include "cli/OutputLayout.h"
#include "cli/PlanReport.h"
#include "cli/ProgressView.h"
#include "cli/TerminalText.h"
#include "output/OutputNames.h"
#include "media/FormatLookup.h"

namespace quorvane::cli {
namespace {

// Reports one job's progress to the view and passes the stop request on.
class JobReceiver : public ProgressReceiver {
 public:
  JobReceiver(ProgressView& view, unsigned slot, const std::atomic<bool>& stopRequested)
      : view_(view), slot_(slot), stopRequested_(stopRequested) {}
  void ResetProgress() override { view_.Progress(slot_, 0); }
  bool ReportProgress(double percent, const Converter&) override {
    view_.Progress(slot_, percent);
    return !stopRequested_;
  }

 private:
  ProgressView& view_;
  unsigned slot_;
  const std::atomic<bool>& stopRequested_;
};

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

std::string DescribeFailure(const CTVException& error) {
  switch (error.kind) {
    case ExceptionKind::NothingToConvert:
      return "it has no audio stream that can be decoded";
    case ExceptionKind::SourceMissing:
    case ExceptionKind::SourceUnusable:
    case ExceptionKind::AudioUnsupported:
    case ExceptionKind::SourceReadFailed:
    case ExceptionKind::EmptyRange:
    case ExceptionKind::OutputFailed:
    case ExceptionKind::OutputStopped:
      return error.message;
    default: {
      char code[16];
      std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(error.code));
      const std::string detail = error.message.empty() ? "" : error.message + ", ";
      return "it cannot be decoded or its output cannot be written (" + detail + code + ")";
    }
  }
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
    job.sources.push_back(std::move(source));
  }
  return job;
}

// Runs `each` once for every index below `count` on `threads` threads; no index is begun
// once a stop is asked.
void ForEachInParallel(std::size_t count, unsigned threads, const std::atomic<bool>& stopRequested,
                       const std::function<void(std::size_t)>& each) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t index = next++; index < count && !stopRequested; index = next++) each(index);
  };
  std::vector<std::thread> others;
  for (unsigned thread = 1; thread < threads; ++thread) others.emplace_back(work);
  work();
  for (auto& other : others) other.join();
}

const char* StatusText(FileResult::Outcome outcome) {
  switch (outcome) {
    case FileResult::Outcome::Completed:
      return "completed";
    case FileResult::Outcome::Skipped:
      return "skipped";
    case FileResult::Outcome::Failed:
      break;
  }
  return "failed";
}

// What was done to the audio, after the status: " (downmixed 5.1 to stereo)".
std::string NotesText(const std::vector<std::string>& notes) {
  std::string text;
  for (const auto& note : notes) text += (text.empty() ? " (" : ", ") + note;
  return text.empty() ? text : text + ")";
}

// One line per file written; a file that wrote nothing is named by its planned output.
std::string FinishedLines(const std::string& source, const PlannedSource& planned, const FileResult& result) {
  const std::string status = result.outcome == FileResult::Outcome::Completed
                                 ? "Converting complete!" + NotesText(result.notes) + "\n"
                                 : "Converting failed! (Unknown reason!)\n";
  std::vector<std::string> outputs = result.written;
  if (outputs.empty()) outputs.push_back(planned.Names().front());
  std::string lines;
  for (const auto& output : outputs)
    lines += EscapeControlCharacters(source) + " -> " + EscapeControlCharacters(output) + ": " + status;
  return lines;
}

}  // namespace

BatchConverter::BatchConverter(CommandLineOptions options, const std::atomic<bool>& stopRequested)
    : options_(std::move(options)), stopRequested_(stopRequested) {}

int BatchConverter::Run() {
  std::FILE* const lines = options_.json ? stderr : stdout;
  for (const auto& folder : options_.unreadableFolders)
    std::fprintf(stderr, "%s\n", EscapeControlCharacters(folder).c_str());
  for (const auto& folder : options_.refusedFolders) {
    std::fprintf(stderr, "%s: cannot convert: %s\n", EscapeControlCharacters(folder).c_str(), kFolderRefusal);
    if (options_.json && !options_.dryRun)
      std::fputs(FileRecordJson({folder, {}, "failed", kFolderRefusal, 0, 0}).c_str(), stdout);
  }
  const int refused = static_cast<int>(options_.refusedFolders.size());
  const int unreadable = static_cast<int>(options_.unreadableFolders.size());
  // Every output is settled before anything runs, in command-line order, so that the batch
  // writes the same files whatever the number of jobs, and a dry run shows just those.
  // Planning opens every source (its tags for --name, its streams for their outputs), on
  // every job at once; a stop during it leaves out every file.
  const bool terminal = isatty(STDERR_FILENO) == 1;
  BatchJob job = JobFrom(options_);
  const std::size_t total = job.sources.size();
  const int format = options_.settings.General.OutputFormat;
  const std::string extension = FormatName(format);
  std::vector<int> outputCounts(total, 1);
  std::atomic<std::size_t> prepared{0};
  std::mutex planningView;
  ForEachInParallel(total, std::max(1u, options_.jobs), stopRequested_, [&](std::size_t index) {
    BatchSource& source = job.sources[index];
    source.outputStem = OutputStem(options_, options_.sources[index], extension);
    outputCounts[index] = CountOutputs(source.path, format);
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
    plans.push_back(*runner.Plan(index, outputCounts[index]));
  }
  if (options_.dryRun) {
    stopped_ = stopRequested_;
    if (!stopped_) PrintPlan(runner.Job(), plans, lines, options_.json);
    return refused + unreadable;
  }

  const auto toConvert = static_cast<unsigned>(
      std::count_if(plans.begin(), plans.end(), [](const PlannedSource& plan) { return !plan.Skipped(); }));
  const unsigned jobs = std::max(1u, std::min(options_.jobs, toConvert));
  // The cores are shared between the files converted at once and the segments of each.
  runner.SetEncoderInstances(EncoderInstancesPerJob(jobs));
  ProgressView view(plans.size(), jobs, terminal, lines);
  std::atomic<int> completed{0};
  std::atomic<int> failed{refused};
  std::atomic<std::size_t> started{0};
  std::size_t skipped = 0;
  for (std::size_t index = 0; index < plans.size(); ++index) {
    if (!plans[index].Skipped()) continue;
    ++skipped;
    const std::string& source = runner.Job().sources[index].path;
    view.Finished(0, EscapeControlCharacters(source) + ": skipped, its output exists\n",
                  options_.json ? FileRecordJson({source, {}, "skipped", "its output exists", 0, 0}) : std::string());
  }

  std::atomic<std::size_t> next{0};
  const MetadataLog quiet = [](const std::string&) {};
  const auto work = [&](unsigned slot) {
    JobReceiver receiver(view, slot, stopRequested_);
    for (;;) {
      if (stopRequested_) return;
      const std::size_t index = next++;
      if (index >= plans.size()) return;
      if (plans[index].Skipped()) continue;
      const std::string& source = runner.Job().sources[index].path;
      ++started;
      view.Started(slot, std::filesystem::path(source).filename().string());
      const auto begun = std::chrono::steady_clock::now();
      const FileResult result = runner.Convert(index, plans[index], &receiver, options_.verbose ? MetadataLog() : quiet);
      const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begun;
      (result.outcome == FileResult::Outcome::Completed ? completed : failed)++;
      const bool failedWithReason = result.failure && result.outcome == FileResult::Outcome::Failed;
      const std::string reason = failedWithReason ? DescribeFailure(*result.failure) : std::string();
      if (failedWithReason)
        std::fprintf(stderr, "%s: cannot convert: %s\n", EscapeControlCharacters(source).c_str(),
                     EscapeControlCharacters(reason).c_str());
      std::string record;
      if (options_.json) {
        const double audio = result.written.empty() ? 0 : AudioSeconds(result.written.front());
        record = FileRecordJson({source, result.written, StatusText(result.outcome), reason, audio, wall.count()});
      }
      view.Finished(slot, FinishedLines(source, plans[index], result), record);
      // What the file's conversion held is let go, so memory does not grow with the batch.
      plans[index].outputs.reset();
    }
  };
  std::vector<std::thread> workers;
  for (unsigned slot = 1; slot < jobs; ++slot) workers.emplace_back(work, slot);
  work(0);
  for (auto& worker : workers) worker.join();

  std::fprintf(lines, "Conversion finished: Completed:%d, Failed:%d.\n", completed.load(), failed.load());
  stopped_ = stopRequested_;
  const std::size_t leftOut = stopped_ ? total - skipped - started : 0;
  if (stopped_) std::fprintf(lines, "Stopped: %zu %s left out.\n", leftOut, leftOut == 1 ? "file" : "files");
  if (options_.json) std::fputs(SummaryJson(completed, failed, skipped, leftOut, stopped_).c_str(), stdout);
  return failed + unreadable;
}

}  // namespace quorvane::cli
