#include "ui/progress/ConversionWorker.h"

#include <QCoreApplication>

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

ConversionWorker::ConversionWorker(BatchJob job, BatchView& view, ProgressReceiver& receiver)
    : job_(std::move(job)), view_(view), receiver_(receiver) {}

void ConversionWorker::Run() {
  BatchRunner runner(job_, [this](const std::string& destination) { return Decide(destination); });
  // One file at a time, so each file's encoding has every core.
  runner.SetEncoderInstances(AvailableCores());
  runner.Run(*this, 1);
}

void ConversionWorker::FileStarted(unsigned, std::size_t index, const std::vector<std::string>& outputs) {
  const std::string& source = job_.sources[index].path;
  lastStarted_ = index;
  view_.ShowBatchLine(TranslatedLines("Converting (" + std::to_string(index + 1) + "/" +
                                      std::to_string(job_.sources.size()) + ") ..."));
  view_.ShowCurrentFile(
      TranslatedLines("From: " + ShortenPath(source) + "\nTo:   " + ShortenPath(outputs.front()) + "\n"));
  view_.AppendLog(TranslatedLines("From: " + source + "\n" + DestinationLines(outputs)));
  view_.ShowFilePercent(0);
}

void ConversionWorker::BatchProgressed(const BatchProgress& progress) {
  view_.ShowBatchProgress(TranslatedLines(progress.Text()));
}

void ConversionWorker::FileFinished(unsigned, std::size_t index, const std::vector<std::string>& planned,
                                    const FileResult& result) {
  if (result.outcome == FileOutcome::Skipped) {
    view_.AppendLog(TranslatedLines("From: " + job_.sources[index].path + "\n" + LogLines(result) + "\n"));
    return;
  }
  if (result.outcome == FileOutcome::Completed && index == lastStarted_) view_.ShowFilePercent(100);
  const std::string source = index == lastStarted_ ? std::string() : "From: " + job_.sources[index].path + "\n";
  view_.AppendLog(TranslatedLines(source + RenamedLines(planned, result.written) + LogLines(result) + "\n"));
}

void ConversionWorker::BatchFinished(const BatchSummary& summary) {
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
