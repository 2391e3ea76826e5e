/*
 * Carries out the media list's file commands on the selected rows' paths or on a given folder. Run
 * picks the method for a command and passes on the result of a delete or paste; the other commands
 * give false. Copy and cut only fill the clipboard, and the files themselves are touched when a
 * paste reads it back. Failures to open or to trash a file reach the user through the prompts
 * object.
 */
#include "ui/main/FileCommands.h"

#include <QCoreApplication>
#include <QUrl>

#include "ui/common/PathText.h"
#include "ui/dialogs/UrlOpener.h"
#include "ui/main/FileClipboard.h"
#include "ui/main/FileCommandPrompts.h"
#include "ui/main/FileTransfer.h"
#include "ui/main/FileTrash.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/main/MediaListSelection.h"

namespace quorvane {

FileCommands::FileCommands(const MediaListCtrl& list, UrlOpener& opener, FileTrash& trash,
                           FileCommandPrompts& prompts)
    : list_(list), opener_(opener), trash_(trash), prompts_(prompts) {}

bool FileCommands::Run(MediaListCommand command, const QString& folder) {
  switch (command) {
    case MediaListCommand::Play:
      OnPlay();
      return false;
    case MediaListCommand::Copy:
      OnCopy();
      return false;
    case MediaListCommand::Cut:
      OnCut();
      return false;
    case MediaListCommand::Delete:
      return OnDeleteFiles();
    case MediaListCommand::Paste:
      return OnPaste(folder);
    case MediaListCommand::BrowseByExplorer:
      OnBrowseByExplorer(folder);
      return false;
    default:
      return false;
  }
}

void FileCommands::OnPlay() {
  const QStringList paths = SelectedPaths(list_);
  // A local file, never read as an address: a file name cannot start a program.
  if (!paths.isEmpty()) Open(LocalFileUrl(paths.front()));
}

void FileCommands::OnCopy() {
  const QStringList paths = SelectedPaths(list_);
  // With nothing selected the clipboard keeps its content instead of being replaced by an empty
  // list.
  if (!paths.isEmpty()) PutFilesOnClipboard(paths, TransferIntent::Copy);
}

void FileCommands::OnCut() {
  const QStringList paths = SelectedPaths(list_);
  if (!paths.isEmpty()) PutFilesOnClipboard(paths, TransferIntent::Move);
}

bool FileCommands::OnDeleteFiles() {
  const QStringList paths = SelectedPaths(list_);
  // Emptiness is tested first, so the user is not asked to confirm a delete of nothing.
  if (paths.isEmpty() || !prompts_.ConfirmDelete(paths)) return false;
  QStringList kept;
  for (const QString& path : paths) {
    // One failure does not stop the rest; the paths that stay are gathered for a single report.
    if (!trash_.MoveToTrash(path)) kept.append(path);
  }
  // Never deleted for good in place of the Trash: the user asked for something undoable.
  if (!kept.isEmpty()) {
    prompts_.ReportFailure(QCoreApplication::translate("quorvane", "These files could not be moved to the Trash and were kept:\n%1")
                               .arg(DisplayText(kept.join(QLatin1Char('\n')))));
  }
  // True even if every file was kept: it says that the delete was confirmed and tried, not that it
  // succeeded.
  return true;
}

bool FileCommands::OnPaste(const QString& folder) {
  // Whatever the clipboard holds now is used, so files cut or copied in another program paste the
  // same way.
  const ClipboardFiles pasted = FilesOnClipboard();
  if (pasted.paths.isEmpty() || folder.isEmpty()) return false;
  return FileTransfer(prompts_).Run(pasted.paths, folder, pasted.intent) != TransferOutcome::Aborted;
}

void FileCommands::OnBrowseByExplorer(const QString& folder) {
  if (!folder.isEmpty()) Open(LocalFileUrl(folder));
}

void FileCommands::Open(const QUrl& url) {
  if (!opener_.Open(url)) prompts_.ReportFailure(NoApplicationMessage(url));
}

}  // namespace quorvane
