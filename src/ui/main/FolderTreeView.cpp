#include "ui/main/FolderTreeView.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

namespace quorvane {

FolderTreeView::FolderTreeView(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setReadOnly(true);
  // The model's own provider draws from the icon theme alone; this one falls back to the
  // style's folder icons where no theme is installed. Being static, it outlives every model,
  // whose background reader may still ask it for an icon.
  static QFileIconProvider styleIcons;
  model_->setIconProvider(&styleIcons);
  model_->setRootPath(QDir::rootPath());
  setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  header()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setAnimated(false);
  // The model reads folders in the background: the home folder can be scrolled to only once
  // its parent has been read.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
    if (folderToScrollTo_.isEmpty() || QFileInfo(folderToScrollTo_).absolutePath() != path) return;
    scrollTo(model_->index(folderToScrollTo_), QAbstractItemView::PositionAtTop);
    folderToScrollTo_.clear();
  });
  // The selection model also reports a selected row that only moved, because a folder above it
  // came or went; that is no choice of the user's, and the list stays as it is.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& selected) {
    if (selected.isEmpty() || showingOnly_) return;
    const QString path = GetSelectedPath();
    if (!path.isEmpty()) Q_EMIT folderSelected(path);
  });
}

void FolderTreeView::ShowStartFolders(const QString& homeFolder) {
  selectionModel()->clearSelection();
  expand(model_->index(QDir::rootPath()));
  if (homeFolder.isEmpty()) return;
  // Opening each folder on the way makes the home folder itself visible, opened.
  QDir folder(homeFolder);
  QStringList chain;
  do {
    chain.prepend(folder.absolutePath());
  } while (folder.cdUp());
  for (const QString& path : chain) expand(model_->index(path));
  folderToScrollTo_ = QDir(homeFolder).absolutePath();
  scrollTo(model_->index(folderToScrollTo_), QAbstractItemView::PositionAtTop);
}

void FolderTreeView::ShowFolder(const QString& folder) {
  const QString path = QDir(folder).absolutePath();
  QDir parent(path);
  while (parent.cdUp()) expand(model_->index(parent.absolutePath()));
  const QModelIndex index = model_->index(path);
  if (!index.isValid()) return;
  showingOnly_ = true;
  setCurrentIndex(index);
  showingOnly_ = false;
  folderToScrollTo_ = path;
  scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString FolderTreeView::GetSelectedPath() const {
  const QModelIndexList selected = selectionModel()->selectedRows();
  return selected.isEmpty() ? QString() : model_->filePath(selected.front());
}

}  // namespace quorvane
