#pragma once
#include <QStringList>
#include <memory>

class QMimeData;

namespace quorvane {

// Whether pasted files are copied or moved: a cut in this program or in a file manager asks
// for a move.
enum class TransferIntent { Copy, Move };

struct ClipboardFiles {
  QStringList paths;  // local files only, in clipboard order
  TransferIntent intent = TransferIntent::Copy;
};

// The clipboard forms that GNOME and KDE file managers read and write: "text/uri-list",
// "x-special/gnome-copied-files" (the intent, then one address a line) and
// "application/x-kde-cutselection" ("1" for a cut).
std::unique_ptr<QMimeData> MakeFileListMimeData(const QStringList& paths, TransferIntent intent);

// The local files of either form; addresses that are not local files are left out. Without a
// cut marker the intent is Copy.
ClipboardFiles ReadFileListMimeData(const QMimeData* data);

// The system clipboard.
void PutFilesOnClipboard(const QStringList& paths, TransferIntent intent);
ClipboardFiles FilesOnClipboard();

}  // namespace quorvane
