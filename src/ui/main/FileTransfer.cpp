/*
 * Pastes files one after another into a folder, in the order given. Each source is checked first
 * for what it is and then for what already lies at its destination, and only then is it moved or
 * copied. An early end does not undo the files handled before it.
 */
#include "ui/main/FileTransfer.h"

#include <QCoreApplication>
#include <filesystem>
#include <system_error>

#include "ui/common/PathText.h"
#include "ui/main/FileCommandPrompts.h"
#include "ui/main/SafeFileMove.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Paths are handled as the bytes on disk, so that any name can be pasted.
QString Shown(const fs::path& path) { return DisplayText(PathText(path.string())); }

}  // namespace

TransferOutcome FileTransfer::Run(const QStringList& sources, const QString& folder, TransferIntent intent) {
  // The answer "replace all" holds for the rest of this run only; the next paste asks again.
  bool replaceAll = false;
  for (const QString& source : sources) {
    const fs::path from = PathBytes(source);
    const fs::path to = fs::path(PathBytes(folder)) / from.filename();
    std::error_code error;
    if (!fs::is_regular_file(from, error)) {
      prompts_.ReportFailure(QCoreApplication::translate("quorvane", "\"%1\" is not a file that can be pasted.").arg(Shown(from)));
      return TransferOutcome::Failed;
    }
    // This comes before the question about replacing, because exists() is true for a folder as
    // well.
    if (fs::is_directory(to, error)) {
      prompts_.ReportFailure(QCoreApplication::translate("quorvane", "\"%1\" is a folder and cannot be replaced by a file.").arg(Shown(to)));
      return TransferOutcome::Failed;
    }
    if (fs::exists(to, error)) {
      // The files themselves are compared, not their paths, so a source reached through a link
      // counts as the same file and is not replaced by itself.
      if (fs::equivalent(from, to, error)) continue;
      if (!replaceAll) {
        const OverwriteAnswer answer = prompts_.AskOverwrite(PathText(to.string()));
        if (answer == OverwriteAnswer::Cancel) return TransferOutcome::Aborted;
        if (answer == OverwriteAnswer::Skip) continue;
        // A plain "replace" leaves this false, so the next existing file is asked about.
        replaceAll = answer == OverwriteAnswer::ReplaceAll;
      }
    }
    QString failure;
    const QString destination = PathText(to.string());
    const bool done = intent == TransferIntent::Move ? MoveFileReplacing(source, destination, &failure)
                                                     : CopyFileReplacing(source, destination, &failure);
    if (!done) {
      prompts_.ReportFailure(
          (intent == TransferIntent::Move ? QCoreApplication::translate("quorvane", "Could not move \"%1\" to \"%2\".\n%3")
                                          : QCoreApplication::translate("quorvane", "Could not copy \"%1\" to \"%2\".\n%3"))
              .arg(Shown(from), DisplayText(folder), failure));
      return TransferOutcome::Failed;
    }
  }
  return TransferOutcome::Done;
}

}  // namespace quorvane
