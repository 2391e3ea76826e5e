#include "ui/main/MediaListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "ui/main/MediaListMenu.h"
#include "ui/main/MediaListModel.h"
#include "ui/main/MediaListSelection.h"

namespace quorvane {

MediaListCtrl::MediaListCtrl(QWidget* parent) : QTableView(parent), model_(new MediaListModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setIconSize(QSize(16, 16));
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Tab moves on to the next control; the arrow keys move within the list.
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  // Fixed row heights keep a list of thousands of rows as quick as a short one.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &MediaListCtrl::OnHeaderClicked);
  connect(model_, &MediaListModel::checkStateChanged, this, &MediaListCtrl::checkStateChanged);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) Q_EMIT editTimeRequested(index.row());
  });
}

int MediaListCtrl::CreateColumns(const QString& definition) {
  std::vector<ColumnDefinition> columns = ParseColumnDefinitions(definition);
  model_->setColumns(columns);
  for (std::size_t column = 0; column < columns.size(); ++column) {
    setColumnWidth(static_cast<int>(column), columns[column].width);
  }
  sortColumn_ = -1;
  sortAscending_ = true;
  return static_cast<int>(columns.size());
}

void MediaListCtrl::SetColumnAlignment(int column, Qt::Alignment alignment) {
  model_->setColumnAlignment(column, alignment);
}

void MediaListCtrl::SetImages(QList<QIcon> images) { model_->setImages(std::move(images)); }

int MediaListCtrl::AddRow(const QStringList& cells) {
  std::vector<MediaListRow> rows(1);
  rows.front().cells = cells;
  return model_->appendRows(std::move(rows));
}

void MediaListCtrl::AddRows(std::vector<MediaListRow> rows) { model_->appendRows(std::move(rows)); }

bool MediaListCtrl::SetCellText(int row, int column, const QString& text) {
  return model_->setCellText(row, column, text);
}

void MediaListCtrl::SetRowImage(int row, int image) { model_->setRowImage(row, image); }

void MediaListCtrl::DeleteAllRows() {
  model_->clear();
  horizontalHeader()->setSortIndicatorShown(false);
}

void MediaListCtrl::SortByColumn(int column, bool ascending) {
  if (column < 0 || column >= model_->columnCount()) return;
  sortColumn_ = column;
  sortAscending_ = ascending;
  model_->sortRows(column, ascending);
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int MediaListCtrl::RowCount() const { return model_->rowCount(); }

QString MediaListCtrl::CellText(int row, int column) const { return model_->cellText(row, column); }

bool MediaListCtrl::IsRowChecked(int row) const { return model_->isChecked(row); }

void MediaListCtrl::SetRowChecked(int row, bool checked) { model_->setChecked(row, checked); }

int MediaListCtrl::CheckedCount() const { return model_->checkedCount(); }

int MediaListCtrl::FindRowByPath(const QString& path) const {
  for (int row = 0; row < RowCount(); ++row) {
    if (model_->cellText(row, MediaColumn::Path) == path) return row;
  }
  return -1;
}

QStringList MediaListCtrl::CheckedPaths() const {
  QStringList paths;
  for (int row = 0; row < RowCount(); ++row) {
    if (model_->isChecked(row)) paths.append(model_->cellText(row, MediaColumn::Path));
  }
  return paths;
}

void MediaListCtrl::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() == Qt::ControlModifier;
  const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  if (plain && event->key() == Qt::Key_F3) Q_EMIT commandRequested(MediaListCommand::Play);
  if (plain && event->key() == Qt::Key_F5) Q_EMIT commandRequested(MediaListCommand::Refresh);
  if (control && event->key() == Qt::Key_A) {
    selectAll();
    setFocus();
  }
  if (fileCommandsEnabled_) {
    if (plain && event->key() == Qt::Key_Delete) Q_EMIT commandRequested(MediaListCommand::Delete);
    if (control && event->key() == Qt::Key_C) Q_EMIT commandRequested(MediaListCommand::Copy);
    if (control && event->key() == Qt::Key_X) Q_EMIT commandRequested(MediaListCommand::Cut);
    if (control && event->key() == Qt::Key_V) Q_EMIT commandRequested(MediaListCommand::Paste);
  }
  // Space checks or unchecks the current row whichever of its cells is current.
  if (plain && event->key() == Qt::Key_Space && currentIndex().isValid()) {
    const int row = currentIndex().row();
    model_->setChecked(row, !model_->isChecked(row));
    event->accept();
    return;
  }
  // Ctrl+C would put the current cell's text on the clipboard over the copied files.
  if (control && (event->key() == Qt::Key_C || event->key() == Qt::Key_X || event->key() == Qt::Key_V)) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void MediaListCtrl::contextMenuEvent(QContextMenuEvent* event) {
  MediaListMenu menu(this);
  const int chosen = menu.Choose(event->globalPos());
  if (chosen == MenuId::EditTime) {
    // The range goes to the last selected row.
    if (const QList<int> rows = SelectedRows(*this); !rows.isEmpty()) Q_EMIT editTimeRequested(rows.back());
  } else if (const std::optional<MediaListCommand> command = ListCommandOfMenuItem(chosen)) {
    Q_EMIT commandRequested(*command);
  }
  event->accept();
}

void MediaListCtrl::OnHeaderClicked(int column) {
  const bool ascending = !(column == sortColumn_ && sortAscending_);
  SortByColumn(column, ascending);
}

}  // namespace quorvane
