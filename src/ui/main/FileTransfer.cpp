#include "ui/main/FileTransfer.h"

#include <QDir>
#include <QFileInfo>

#include "ui/main/FileCommandPrompts.h"
#include "ui/main/SafeFileMove.h"

namespace quorvane {

TransferOutcome FileTransfer::Run(const QStringList& sources, const QString& folder, TransferIntent intent) {
  bool replaceAll = false;
  for (const QString& source : sources) {
    const QFileInfo sourceInfo(source);
    const QFileInfo destination(QDir(folder).filePath(sourceInfo.fileName()));
    if (!sourceInfo.isFile()) {
      prompts_.ReportFailure(QStringLiteral("\"%1\" is not a file that can be pasted.").arg(source));
      return TransferOutcome::Failed;
    }
    if (destination.isDir()) {
      prompts_.ReportFailure(QStringLiteral("\"%1\" is a folder and cannot be replaced by a file.").arg(destination.filePath()));
      return TransferOutcome::Failed;
    }
    if (destination.exists()) {
      if (destination.canonicalFilePath() == sourceInfo.canonicalFilePath()) continue;
      if (!replaceAll) {
        const OverwriteAnswer answer = prompts_.AskOverwrite(destination.filePath());
        if (answer == OverwriteAnswer::Cancel) return TransferOutcome::Aborted;
        if (answer == OverwriteAnswer::Skip) continue;
        replaceAll = answer == OverwriteAnswer::ReplaceAll;
      }
    }
    QString error;
    const bool done = intent == TransferIntent::Move ? MoveFileReplacing(source, destination.filePath(), &error)
                                                     : CopyFileReplacing(source, destination.filePath(), &error);
    if (!done) {
      const QString verb = intent == TransferIntent::Move ? QStringLiteral("move") : QStringLiteral("copy");
      prompts_.ReportFailure(QStringLiteral("Could not %1 \"%2\" to \"%3\".\n%4").arg(verb, source, folder, error));
      return TransferOutcome::Failed;
    }
  }
  return TransferOutcome::Done;
}

}  // namespace quorvane
