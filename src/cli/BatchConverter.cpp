#include "cli/BatchConverter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "batch/BatchRunner.h"
#include "batch/CoreShare.h"
#include "cli/ProgressView.h"
#include "cli/TerminalText.h"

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

BatchJob JobFrom(const CommandLineOptions& options) {
  BatchJob job;
  job.settings = options.settings;
  job.destinationFolder = options.outputFolder;
  for (const auto& file : options.files) job.sources.push_back({file, options.rangeBegin, options.rangeEnd});
  return job;
}

// One line per file written; a file that wrote nothing is named by its planned output.
std::string FinishedLines(const std::string& source, const PlannedSource& planned, const FileResult& result) {
  const std::string status =
      result.outcome == FileResult::Outcome::Completed ? "Converting complete!\n" : "Converting failed! (Unknown reason!)\n";
  std::vector<std::string> outputs = result.written;
  if (outputs.empty()) outputs.push_back(planned.Names().front());
  std::string lines;
  for (const auto& output : outputs)
    lines += EscapeControlCharacters(source) + " -> " + EscapeControlCharacters(output) + ": " + status;
  return lines;
}

}  // namespace

BatchConverter::BatchConverter(const CommandLineOptions& options, const std::atomic<bool>& stopRequested)
    : options_(options), stopRequested_(stopRequested) {}

int BatchConverter::Run() {
  // Every output is settled before anything runs, in command-line order, so that the batch
  // writes the same files whatever the number of jobs.
  const ExistingChoice choice = ChoiceFor(options_.onExists);
  BatchRunner runner(JobFrom(options_), [choice](const std::string&) { return choice; });
  std::vector<PlannedSource> plans;
  for (std::size_t index = 0; index < runner.Job().sources.size(); ++index) plans.push_back(*runner.Plan(index));

  const auto toConvert = static_cast<unsigned>(
      std::count_if(plans.begin(), plans.end(), [](const PlannedSource& plan) { return !plan.Skipped(); }));
  const unsigned jobs = std::max(1u, std::min(options_.jobs, toConvert));
  // The cores are shared between the files converted at once and the segments of each.
  runner.SetEncoderInstances(EncoderInstancesPerJob(jobs));
  ProgressView view(plans.size(), jobs, isatty(STDERR_FILENO) == 1);
  std::atomic<int> completed{0};
  std::atomic<int> failed{0};
  std::atomic<std::size_t> started{0};
  std::size_t skipped = 0;
  for (std::size_t index = 0; index < plans.size(); ++index) {
    if (!plans[index].Skipped()) continue;
    ++skipped;
    view.Finished(0, EscapeControlCharacters(options_.files[index]) + ": skipped, its output exists\n");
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
      const std::string& source = options_.files[index];
      ++started;
      view.Started(slot, std::filesystem::path(source).filename().string());
      const FileResult result = runner.Convert(index, plans[index], &receiver, options_.verbose ? MetadataLog() : quiet);
      (result.outcome == FileResult::Outcome::Completed ? completed : failed)++;
      if (result.failure && result.outcome == FileResult::Outcome::Failed)
        std::fprintf(stderr, "%s: cannot convert: %s\n", EscapeControlCharacters(source).c_str(),
                     EscapeControlCharacters(DescribeFailure(*result.failure)).c_str());
      view.Finished(slot, FinishedLines(source, plans[index], result));
    }
  };
  std::vector<std::thread> workers;
  for (unsigned slot = 1; slot < jobs; ++slot) workers.emplace_back(work, slot);
  work(0);
  for (auto& worker : workers) worker.join();

  std::printf("Conversion finished: Completed:%d, Failed:%d.\n", completed.load(), failed.load());
  stopped_ = stopRequested_;
  if (stopped_) {
    const std::size_t leftOut = plans.size() - skipped - started;
    std::printf("Stopped: %zu %s left out.\n", leftOut, leftOut == 1 ? "file" : "files");
  }
  return failed;
}

}  // namespace quorvane::cli
