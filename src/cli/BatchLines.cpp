/*
 * Turns the events of a running batch into text lines, optional JSON records and a progress
 * display. Each job has a slot: FileStarted stamps the slot's start time, FileProgress hands out
 * the slot's receiver, and FileFinished measures the wall time from that stamp, so a converted
 * file needs its start reported first. BatchFinished closes with the totals. The job and the stop
 * flag are held by reference and must outlive this object.
 */
#include "cli/BatchLines.h"

#include <filesystem>

#include "batch/OutcomeText.h"
#include "cli/AudioLength.h"
#include "cli/JsonRecords.h"
#include "cli/TerminalText.h"

namespace quorvane::cli {

// Reports one job's progress to the view and passes the stop request on.
class BatchLines::SlotReceiver final : public ProgressReceiver {
 public:
  SlotReceiver(ProgressView& view, unsigned slot, const std::atomic<bool>& stopRequested)
      : view_(view), slot_(slot), stopRequested_(stopRequested) {}
  void ResetProgress() override { view_.Progress(slot_, 0); }
  // The flag is read anew at every report, so the first report after a stop request returns false.
  bool ReportProgress(double percent, const Converter&) override {
    view_.Progress(slot_, percent);
    return !stopRequested_;
  }

 private:
  ProgressView& view_;
  unsigned slot_;
  const std::atomic<bool>& stopRequested_;
};

// Receivers and start times are sized once by the number of jobs, so a slot must be below it: 4
// jobs allow slots 0 to 3.
BatchLines::BatchLines(const BatchJob& job, unsigned jobs, const std::atomic<bool>& stopRequested, Options options)
    : job_(job),
      stopRequested_(stopRequested),
      options_(options),
      view_(job.sources.size(), jobs, options.terminal, options.lines),
      started_(jobs) {
  for (unsigned slot = 0; slot < jobs; ++slot)
    receivers_.push_back(std::make_unique<SlotReceiver>(view_, slot, stopRequested_));
}

// Defaulted here because destroying the receivers needs SlotReceiver complete, and the header only
// declares it.
BatchLines::~BatchLines() = default;

void BatchLines::FileStarted(unsigned slot, std::size_t index, const std::vector<std::string>&) {
  started_[slot] = std::chrono::steady_clock::now();
  view_.Started(slot, std::filesystem::path(job_.sources[index].path).filename().string());
}

ProgressReceiver& BatchLines::FileProgress(unsigned slot) { return *receivers_[slot]; }

void BatchLines::BatchProgressed(const BatchProgress& progress) { view_.Batch(progress.shareDone, progress.Text()); }

void BatchLines::FileFinished(unsigned slot, std::size_t index, const std::vector<std::string>&,
                              const FileResult& result) {
  const std::string& source = job_.sources[index].path;
  const std::string status = EscapeControlCharacters(OneLineStatus(result));
  // Only files that exist are named.
  std::string lines;
  // Two written outputs give two lines with the same status; a file with none gets a single line
  // from the check below.
  for (const auto& output : result.written)
    lines += EscapeControlCharacters(source) + " -> " + EscapeControlCharacters(output) + ": " + status + "\n";
  if (result.written.empty()) lines = EscapeControlCharacters(source) + ": " + status + "\n";
  std::string record;
  if (options_.json) {
    const bool started = result.outcome != FileOutcome::Skipped;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started_[slot];
    // The length is read back from the first output alone, and only for a JSON record, since it
    // means opening the file.
    const double audio = result.written.empty() ? 0 : AudioSeconds(result.written.front());
    std::vector<LoudnessRecord> loudness;
    for (const auto& measured : result.loudness) {
      loudness.push_back({measured.loudness, measured.peak, measured.truePeak, measured.appliedGainDb,
                          measured.albumLoudness, measured.albumPeak});
    }
    // The reason is left empty for a completed file, and a skipped one reports 0 seconds rather
    // than the time since the slot's last start.
    record = FileRecordJson({source, result.written, StatusWord(result.outcome),
                             result.outcome == FileOutcome::Completed ? std::string() : result.reason, result.warnings,
                             audio, started ? wall.count() : 0, std::move(loudness)});
  }
  view_.Finished(result.outcome == FileOutcome::Skipped ? 0 : slot, lines, record);
}

void BatchLines::BatchFinished(const BatchSummary& summary) {
  summary_ = summary;
  // Adds the failures found before the batch, so 2 refused folders and 1 failed file print as 3.
  // Summary() hands out the same total.
  summary_.failed += options_.priorFailures;
  std::fprintf(options_.lines, "%s\n", summary_.FinishedLine().c_str());
  if (const std::string detail = summary_.DetailLine(); !detail.empty())
    std::fprintf(options_.lines, "%s\n", detail.c_str());
  std::fflush(options_.lines);
  if (options_.json) {
    std::fputs(SummaryJson(summary_).c_str(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace quorvane::cli
