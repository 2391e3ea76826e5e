#pragma once
#include <QTreeView>

class QFileSystemModel;

namespace quorvane {

// The folder tree: every folder from "/" down, filled as items are expanded.
class FolderTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit FolderTreeView(QWidget* parent = nullptr);

  // Shows "/" and the user's home folder opened, with nothing selected.
  void ShowStartFolders(const QString& homeFolder);
  // Selects `folder` and scrolls to it without choosing it: the list stays as it is.
  void ShowFolder(const QString& folder);
  // The selected folder's path; empty when nothing is selected.
  QString GetSelectedPath() const;
  QFileSystemModel* fileSystemModel() const { return model_; }

 Q_SIGNALS:
  // The user chose a folder; a selected folder whose row only moves is not chosen again.
  void folderSelected(const QString& path);

 private:
  QFileSystemModel* model_;
  QString folderToScrollTo_;
  bool showingOnly_ = false;
};

}  // namespace quorvane
