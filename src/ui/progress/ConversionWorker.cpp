#include "ui/progress/ConversionWorker.h"

#include "engine/BatchNaming.h"
#include "engine/ConversionRunner.h"

namespace quorvane {
namespace {

std::string ExistingFileMessage(const std::string& destination) {
  return "The file \"" + destination + "\" has already existed!\n\nPlease select the settings you want.";
}

}  // namespace

ConversionWorker::ConversionWorker(std::vector<SourceDestination> pairs, const EncoderSettings& settings,
                                   BatchView& view, ProgressReceiver& receiver)
    : pairs_(std::move(pairs)), settings_(settings), view_(view), receiver_(receiver) {}

void ConversionWorker::Run() {
  const int total = static_cast<int>(pairs_.size());
  int index = 0;
  int completed = 0;
  int failed = 0;
  {
    ConversionRunner runner(settings_, &receiver_);
    for (SourceDestination pair : pairs_) {
      // After Stop the files not yet started are left alone, and so are their destinations.
      if (view_.StopRequested()) break;
      if (PathExists(pair.destination)) {
        std::optional<std::string> settled = SettleExisting(pair.destination);
        if (!settled) break;
        pair.destination = std::move(*settled);
      }
      view_.ShowBatchLine("Converting (" + std::to_string(index + 1) + "/" + std::to_string(total) + ") ...");
      view_.ShowCurrentFile("From: " + ShortenPath(pair.source) + "\nTo:   " + ShortenPath(pair.destination) + "\n");
      view_.AppendLog("From: " + pair.source + "\nTo:   " + pair.destination + "\n");
      if (Convert(runner, pair, view_.RangeOf(pair.source))) {
        view_.AppendLog("Converting complete!\n\n");
        ++completed;
      } else {
        view_.AppendLog("Converting failed! (Unknown reason!)\n\n");
        ++failed;
      }
      ++index;
    }
  }
  const std::string summary =
      "Conversion finished: Completed:" + std::to_string(completed) + ", Failed:" + std::to_string(failed) + ".";
  view_.ShowBatchLine(summary);
  view_.AppendLog(summary);
  view_.BatchFinished();
}

std::optional<std::string> ConversionWorker::SettleExisting(const std::string& destination) {
  if (!remember_) {
    const ExistingFileAnswer answer = view_.AskAboutExistingFile(ExistingFileMessage(destination));
    if (answer.choice == ExistingFileAnswer::Choice::Cancel) return std::nullopt;
    autoRename_ = answer.choice == ExistingFileAnswer::Choice::AutoRename;
    remember_ = answer.remember;
  }
  return autoRename_ ? AutoRename(destination) : destination;
}

bool ConversionWorker::Convert(ConversionRunner& runner, const SourceDestination& pair, const RangeTexts& range) {
  // An existing destination is replaced only by a finished output: the runner sees to that.
  return runner.ConvertFile(pair.source, pair.destination, range.begin, range.end);
}

}  // namespace quorvane
