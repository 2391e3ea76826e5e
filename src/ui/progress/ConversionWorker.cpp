#include "ui/progress/ConversionWorker.h"

#include "batch/BatchRunner.h"
#include "batch/CoreShare.h"
#include "batch/BatchNaming.h"

namespace quorvane {
namespace {

std::string ExistingFileMessage(const std::string& destination) {
  return "The file \"" + destination + "\" has already existed!\n\nPlease select the settings you want.";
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
  const int total = static_cast<int>(job_.sources.size());
  int completed = 0;
  int failed = 0;
  BatchRunner runner(job_, [this](const std::string& destination) { return Decide(destination); });
  // One file at a time, so each file's encoding has every core.
  runner.SetEncoderInstances(AvailableCores());
  for (int index = 0; index < total; ++index) {
    // After Stop the files not yet started are left alone, and so are their destinations.
    if (view_.StopRequested()) break;
    const auto planned = runner.Plan(static_cast<std::size_t>(index));
    if (!planned) break;
    const std::string& source = job_.sources[static_cast<std::size_t>(index)].path;
    const std::vector<std::string> names = planned->Names();
    view_.ShowBatchLine("Converting (" + std::to_string(index + 1) + "/" + std::to_string(total) + ") ...");
    view_.ShowCurrentFile("From: " + ShortenPath(source) + "\nTo:   " + ShortenPath(names.front()) + "\n");
    view_.AppendLog("From: " + source + "\n" + DestinationLines(names));
    view_.ShowFilePercent(0);
    const FileResult result = runner.Convert(static_cast<std::size_t>(index), *planned, &receiver_, MetadataLog());
    const std::string renamed = RenamedLines(names, result.written);
    if (result.outcome == FileResult::Outcome::Completed) {
      view_.ShowFilePercent(100);
      std::string notes;
      for (const auto& note : result.notes) notes += note + "\n";
      view_.AppendLog(renamed + "Converting complete!\n" + notes + "\n");
      ++completed;
    } else {
      const std::string reason = result.failure && !result.failure->message.empty()
                                     ? result.failure->message + "\n"
                                     : std::string();
      view_.AppendLog(renamed + "Converting failed! (Unknown reason!)\n" + reason + "\n");
      ++failed;
    }
  }
  const std::string summary =
      "Conversion finished: Completed:" + std::to_string(completed) + ", Failed:" + std::to_string(failed) + ".";
  view_.ShowBatchLine(summary);
  view_.AppendLog(summary);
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
