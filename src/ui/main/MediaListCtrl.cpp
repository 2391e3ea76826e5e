/*
 * Shows the media files as a table and turns keys, double clicks and menu choices into signals for
 * its owner, carrying out only selection, checking and sorting itself. The rows live in
 * MediaListModel, to which most row methods simply forward. The view keeps the last sort column
 * and direction and whether the file keys are on. Columns have to be created before rows are
 * added, because the model fits its rows to the column count and drops them when the columns are
 * replaced.
 */
#include "ui/main/MediaListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

#include "ui/main/MediaListMenu.h"
#include "ui/main/MediaListModel.h"
#include "ui/main/MediaListSelection.h"
#include "ui/main/ReadableCheckStyle.h"

namespace quorvane {

MediaListCtrl::MediaListCtrl(QWidget* parent) : QTableView(parent), model_(new MediaListModel(this)) {
  setModel(model_);
  auto* checkStyle = new ReadableCheckStyle;
  // A widget does not take ownership of the style it is given, so the parent is what gets this one
  // deleted.
  checkStyle->setParent(this);
  setStyle(checkStyle);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  // Rows that differ only at the end (the same file name in many folders) stay apart.
  setTextElideMode(Qt::ElideMiddle);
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
  horizontalHeader()->setStretchLastSection(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &MediaListCtrl::OnHeaderClicked);
  connect(model_, &MediaListModel::checkStateChanged, this, &MediaListCtrl::checkStateChanged);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) Q_EMIT editTimeRequested(index.row());
  });
}

// Replacing the columns also empties the list. The definitions are handed to the model as a copy,
// since their widths are still needed here. With no column remembered as sorted, the first header
// click sorts ascending.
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

// The width is measured before and after, because resizing to the contents may also shrink the
// column. If a column grows from 80 to 120 pixels and the last one was 300, the last is set to
// 260, though not below the header's minimum.
void MediaListCtrl::WidenColumnToContents(int column) {
  const int before = columnWidth(column);
  resizeColumnToContents(column);
  if (columnWidth(column) < before) setColumnWidth(column, before);
  // The last column gives up the room, so the row still ends at the list's right edge.
  const QHeaderView& header = *horizontalHeader();
  const int last = header.logicalIndex(header.count() - 1);
  const int grown = columnWidth(column) - before;
  if (grown > 0 && last != column)
    setColumnWidth(last, std::max(header.minimumSectionSize(), columnWidth(last) - grown));
}

void MediaListCtrl::SetImages(QList<QIcon> images) { model_->setImages(std::move(images)); }

void MediaListCtrl::SetHeaderTitle(int column, const QString& title) { model_->setHeaderTitle(column, title); }

// Hiding the end column affects only the view; its cells can still be read and set, and the model
// needs them to build the range text.
void MediaListCtrl::ShowRangeIn(int beginColumn, int endColumn) {
  model_->setRangeColumns(beginColumn, endColumn);
  setColumnHidden(endColumn, true);
}

// Columns are given by logical number, which a move does not change, so the MediaColumn constants
// stay valid afterwards. Taking a section out shifts those to its right by one: moving visual
// place 1 before place 4 has to aim at 3, while moving place 6 before place 3 aims at 3 directly.
void MediaListCtrl::MoveColumnBefore(int column, int before) {
  QHeaderView& header = *horizontalHeader();
  const int to = header.visualIndex(before);
  const int from = header.visualIndex(column);
  header.moveSection(from, from < to ? to - 1 : to);
}

void MediaListCtrl::FitColumnsToContents() {
  QHeaderView& header = *horizontalHeader();
  // A very long name would push everything else out of sight.
  const int widest = std::max(header.defaultSectionSize(), viewport()->width() / 2);
  int used = 0;
  // The walk follows visual order, since columns may have been moved, and stops short of the last
  // one, which gets the remaining width. With a viewport of 1000 pixels and 700 used, that is 300.
  // Hidden columns take no room and are not counted.
  for (int visual = 0; visual + 1 < header.count(); ++visual) {
    const int column = header.logicalIndex(visual);
    if (isColumnHidden(column)) continue;
    resizeColumnToContents(column);
    if (columnWidth(column) > widest) setColumnWidth(column, widest);
    used += columnWidth(column);
  }
  // The last column ends at the list's right edge, where its middle-shortened text shows whole.
  const int last = header.logicalIndex(header.count() - 1);
  setColumnWidth(last, std::max(header.minimumSectionSize(), viewport()->width() - used));
}

// Returns the position of the new row, which is at the end whatever the sort order; rows are not
// sorted in on adding.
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
  // Only the arrow is hidden. The remembered column and direction stay, so sortColumn() and
  // sortAscending() still tell the last order and a caller can apply it to a new set of rows.
  horizontalHeader()->setSortIndicatorShown(false);
}

void MediaListCtrl::SortByColumn(int column, bool ascending) {
  if (column < 0 || column >= model_->columnCount()) return;
  sortColumn_ = column;
  sortAscending_ = ascending;
  // The model is sorted directly. Qt's own sorting is not switched on for this view, so setting
  // the indicator below does not start a second sort.
  model_->sortRows(column, ascending);
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int MediaListCtrl::RowCount() const { return model_->rowCount(); }

QString MediaListCtrl::CellText(int row, int column) const { return model_->cellText(row, column); }

bool MediaListCtrl::IsRowChecked(int row) const { return model_->isChecked(row); }

void MediaListCtrl::SetRowChecked(int row, bool checked) { model_->setChecked(row, checked); }

int MediaListCtrl::CheckedCount() const { return model_->checkedCount(); }

// Scans from the top, so with equal paths the uppermost row is returned. The result is a displayed
// position and no longer holds after a sort or a new fill.
int MediaListCtrl::FindRowByPath(const QString& path) const {
  for (int row = 0; row < RowCount(); ++row) {
    if (model_->cellText(row, MediaColumn::Path) == path) return row;
  }
  return -1;
}

std::shared_ptr<const SheetTrack> MediaListCtrl::RowTrack(int row) const { return model_->trackOf(row); }

int MediaListCtrl::FindRowOfTrack(const SheetTrack& track) const {
  for (int row = 0; row < RowCount(); ++row) {
    // Tracks are compared by address: an equal copy of a track is not found, only the very object
    // the row shares.
    if (model_->trackOf(row).get() == &track) return row;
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
  // The modifiers have to match exactly, so Ctrl+Shift+C is no copy. The keypad flag is let
  // through so that the keypad's Delete works like the main one.
  const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  if (plain && event->key() == Qt::Key_F3) Q_EMIT commandRequested(MediaListCommand::Play);
  if (plain && event->key() == Qt::Key_F5) Q_EMIT commandRequested(MediaListCommand::Refresh);
  if (control && event->key() == Qt::Key_A) {
    selectAll();
    setFocus();
  }
  // The keys that change or copy files stay silent until setFileCommandsEnabled(true); Play and
  // Refresh work regardless.
  if (fileCommandsEnabled_) {
    if (plain && event->key() == Qt::Key_Delete) Q_EMIT commandRequested(MediaListCommand::Delete);
    if (control && event->key() == Qt::Key_C) Q_EMIT commandRequested(MediaListCommand::Copy);
    if (control && event->key() == Qt::Key_X) Q_EMIT commandRequested(MediaListCommand::Cut);
    if (control && event->key() == Qt::Key_V) Q_EMIT commandRequested(MediaListCommand::Paste);
  }
  // Space checks or unchecks the current row whichever of its cells is current.
  if (plain && event->key() == Qt::Key_Space && currentIndex().isValid()) {
    const int row = currentIndex().row();
    // The model may refuse to check a row that carries a refusal text, in which case nothing
    // changes, yet the key still counts as handled.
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
  // Edit Time is handled apart because it needs a row and has no list command. With nothing
  // selected it does nothing; a menu closed without a choice gives 0 and ends in neither branch.
  if (chosen == MenuId::EditTime) {
    // The range goes to the last selected row.
    if (const QList<int> rows = SelectedRows(*this); !rows.isEmpty()) Q_EMIT editTimeRequested(rows.back());
  } else if (const std::optional<MediaListCommand> command = ListCommandOfMenuItem(chosen)) {
    Q_EMIT commandRequested(*command);
  }
  event->accept();
}

void MediaListCtrl::OnHeaderClicked(int column) {
  // Only a click on the column already sorted ascending gives descending. Clicking column 2 three
  // times gives ascending, descending, ascending; a click on another column starts ascending
  // again.
  const bool ascending = !(column == sortColumn_ && sortAscending_);
  SortByColumn(column, ascending);
}

}  // namespace quorvane
