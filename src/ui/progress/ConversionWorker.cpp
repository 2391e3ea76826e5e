#include "ui/progress/ConversionWorker.h"

#include <QCoreApplication>
#include <algorithm>

#include "batch/BatchNaming.h"
#include "batch/BatchRunner.h"
#include "batch/CoreShare.h"
#include "batch/OutcomeText.h"
#include "ui/progress/LogPhrases.h"

namespace quorvane {
namespace {

std::string ExistingFileMessage(const std::string& destination) {
  // The name goes in as bytes: a name that is not UTF-8 must reach the question unchanged.
  std::string message =
      QCoreApplication::translate("quorvane", "The file \"%1\" has already existed!\n\nPlease select the settings you want.")
          .toStdString();
  const std::size_t slot = message.find("%1");
  if (slot != std::string::npos) message.replace(slot, 2, destination);
  return message;
}

// The planned names as the log shows them: the first on the "To:" line, each later stream's
// output on a line of its own below it.
std::string DestinationLines(const std::vector<std::string>& names) {
  std::string lines = "To:   " + names.front() + "\n";
  for (std::size_t i = 1; i < names.size(); ++i) {
    if (!names[i].empty()) lines += "      " + names[i] + "\n";
  }
  return lines;
}

// A file that took another name than planned (another program made one of that name meanwhile).
std::string RenamedLines(const std::vector<std::string>& planned, const std::vector<std::string>& written) {
  std::string lines;
  for (const auto& name : written) {
    bool asPlanned = false;
    for (const auto& plannedName : planned) asPlanned = asPlanned || plannedName == name;
    if (!asPlanned) lines += "Written as: " + name + "\n";
  }
  return lines;
}

}  // namespace

// A job's progress goes to the window only while its file is the one shown.
class ConversionWorker::SlotProgress final : public ProgressReceiver {
 public:
  SlotProgress(ConversionWorker& worker, unsigned slot) : worker_(worker), slot_(slot) {}
  void ResetProgress() override {
    const std::lock_guard lock(worker_.mutex_);
    if (worker_.Shown(slot_)) worker_.receiver_.ResetProgress();
  }
  bool ReportProgress(double percent, const Converter& converter) override {
    const std::lock_guard lock(worker_.mutex_);
    if (worker_.Shown(slot_)) return worker_.receiver_.ReportProgress(percent, converter);
    return !worker_.view_.StopRequested();
  }

 private:
  ConversionWorker& worker_;
  unsigned slot_;
};

ConversionWorker::ConversionWorker(BatchJob job, BatchView& view, ProgressReceiver& receiver)
    : job_(std::move(job)), view_(view), receiver_(receiver), log_(job_.sources.size()) {}

ConversionWorker::~ConversionWorker() = default;

void ConversionWorker::Run() {
  BatchRunner runner(job_, [this](const std::string& destination) { return Decide(destination); });
  // Files side by side, each encoder with its share of the cores: a format whose file can't be
  // encoded on every core leaves none idle.
  const auto jobs = static_cast<unsigned>(std::clamp<std::size_t>(job_.sources.size(), 1, AvailableCores()));
  for (unsigned slot = 0; slot < jobs; ++slot) slots_.push_back(std::make_unique<SlotProgress>(*this, slot));
  runner.SetEncoderInstances(EncoderInstancesPerJob(jobs));
  runner.Run(*this, jobs);
}

ProgressReceiver& ConversionWorker::FileProgress(unsigned slot) { return *slots_.at(slot); }

bool ConversionWorker::Shown(unsigned slot) {
  if (!shown_) return false;
  const auto running = running_.find(*shown_);
  return running != running_.end() && running->second == slot;
}

void ConversionWorker::AppendToLog(const std::string& text) {
  if (!text.empty()) view_.AppendLog(text);
}

void ConversionWorker::ShowFile(std::size_t index, int percent) {
  shown_ = index;
  const BatchSource& source = job_.sources[index];
  view_.ShowBatchLine(TranslatedLines("Converting (" + std::to_string(index + 1) + "/" +
                                      std::to_string(job_.sources.size()) + ") ..."));
  view_.ShowCurrentFile(TranslatedLines("From: " + ShortenPath(source.path) + "\nTo:   " +
                                        ShortenPath(outputs_.at(index)) + "\n"));
  view_.ShowFilePercent(percent);
}

void ConversionWorker::ShowFirstRunning() {
  const std::optional<std::size_t> first =
      running_.empty() ? std::nullopt : std::optional<std::size_t>(running_.begin()->first);
  // Files that ended while one before them was shown are shown in turn, each at its end: the
  // labels and the bar end on what they would show had the files run one after the other.
  const auto passed = first ? endedUnseen_.lower_bound(*first) : endedUnseen_.end();
  if (passed != endedUnseen_.begin()) {
    const auto last = std::prev(passed);
    ShowFile(last->first, last->second ? 100 : 0);
    endedUnseen_.erase(endedUnseen_.begin(), passed);
  }
  if (first && shown_ != first) ShowFile(*first, 0);
}

void ConversionWorker::FileStarted(unsigned slot, std::size_t index, const std::vector<std::string>& outputs) {
  const std::lock_guard lock(mutex_);
  // A job runs one file at a time: its earlier file, held for its album, runs no more.
  for (auto running = running_.begin(); running != running_.end();) {
    running = running->second == slot ? running_.erase(running) : std::next(running);
  }
  running_[index] = slot;
  outputs_[index] = outputs.front();
  AppendToLog(log_.Started(index, TranslatedLines("From: " + job_.sources[index].path + "\n" +
                                                  DestinationLines(outputs))));
  ShowFirstRunning();
}

void ConversionWorker::BatchProgressed(const BatchProgress& progress) {
  const std::lock_guard lock(mutex_);
  view_.ShowBatchProgress(TranslatedLines(progress.Text()));
}

void ConversionWorker::FileFinished(unsigned, std::size_t index, const std::vector<std::string>& planned,
                                    const FileResult& result) {
  const std::lock_guard lock(mutex_);
  if (result.outcome == FileOutcome::Skipped) {
    AppendToLog(log_.Finished(index, TranslatedLines("From: " + job_.sources[index].path + "\n" +
                                                     LogLines(result) + "\n")));
    return;
  }
  const bool shown = shown_ == index;
  const bool completed = result.outcome == FileOutcome::Completed;
  if (shown && completed) view_.ShowFilePercent(100);
  if (!shown && running_.count(index) != 0) endedUnseen_[index] = completed;
  running_.erase(index);
  AppendToLog(log_.Finished(index, TranslatedLines(RenamedLines(planned, result.written) + LogLines(result) + "\n")));
  if (shown) ShowFirstRunning();
}

void ConversionWorker::BatchFinished(const BatchSummary& summary) {
  const std::lock_guard lock(mutex_);
  AppendToLog(log_.Rest());
  const std::string finished = TranslatedLines(summary.FinishedLine());
  const std::string detail = TranslatedLines(summary.DetailLine());
  view_.ShowBatchLine(finished);
  view_.ShowCurrentFile(detail);
  view_.ShowBatchProgress({});
  view_.AppendLog(detail.empty() ? finished : finished + "\n" + detail);
  view_.BatchFinished();
}

ExistingChoice ConversionWorker::Decide(const std::string& destination) {
  if (remember_) return remembered_;
  const ExistingFileAnswer answer = view_.AskAboutExistingFile(ExistingFileMessage(destination));
  if (answer.choice == ExistingFileAnswer::Choice::Cancel) return ExistingChoice::Cancel;
  remembered_ =
      answer.choice == ExistingFileAnswer::Choice::AutoRename ? ExistingChoice::Rename : ExistingChoice::Overwrite;
  remember_ = answer.remember;
  return remembered_;
}

}  // namespace quorvane
