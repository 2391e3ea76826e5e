#pragma once
#include <QString>

class QUrl;

namespace quorvane {

class FileCommandPrompts;
class FileTrash;
class MediaListCtrl;
class UrlOpener;
enum class MediaListCommand;

// The commands that work on the files of the selected rows and on the listed folder: Play,
// Cut, Copy, Delete, Paste and Browse By Explorer. A command with nothing to work on does
// nothing.
class FileCommands {
 public:
  FileCommands(const MediaListCtrl& list, UrlOpener& opener, FileTrash& trash, FileCommandPrompts& prompts);

  // Runs one command on the listed `folder`. True when the folder's files may have changed
  // and the folder is to be listed again.
  bool Run(MediaListCommand command, const QString& folder);

  void OnPlay();
  void OnCopy();
  void OnCut();
  bool OnDeleteFiles();
  bool OnPaste(const QString& folder);
  void OnBrowseByExplorer(const QString& folder);

 private:
  // Opens a file or folder with the desktop's handler, and reports it when there is none.
  void Open(const QUrl& url);

  const MediaListCtrl& list_;
  UrlOpener& opener_;
  FileTrash& trash_;
  FileCommandPrompts& prompts_;
};

}  // namespace quorvane
