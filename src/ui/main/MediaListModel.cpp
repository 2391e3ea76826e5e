/*
 * Holds the rows of the media list and answers the view's questions about texts, check marks,
 * icons and alignment. Changes go through the setters, which check the row and column, alter the
 * stored data and then emit the signal that makes the view redraw. Alignments and header titles
 * run parallel to the columns, and stored rows have at least one cell per column, so a checked
 * position can be indexed directly. Sorting physically reorders the rows, which makes a row number
 * the displayed position.
 */
#include "ui/main/MediaListModel.h"

#include "ui/common/PathText.h"

#include <QMimeDatabase>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/main/FileSizeText.h"
#include "ui/common/TimeText.h"

namespace quorvane {
namespace {

// A range cell counts ten-thousandths of the file's length.
constexpr double kRangeScale = 10000.0;

}  // namespace

MediaListModel::MediaListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Everything tied to column numbers is rebuilt together: the parallel lists get the new size, the
// range columns are forgotten, and the rows go because their cells were fitted to the old columns.
// The reset signals tell views to drop their indexes.
void MediaListModel::setColumns(std::vector<ColumnDefinition> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  alignments_.assign(columns_.size(), Qt::AlignHCenter | Qt::AlignVCenter);
  if (!alignments_.empty()) alignments_[0] = Qt::AlignLeft | Qt::AlignVCenter;
  headerTitles_.assign(columns_.size(), QString());
  rangeBeginColumn_ = -1;
  rangeEndColumn_ = -1;
  rows_.clear();
  endResetModel();
}

void MediaListModel::setColumnAlignment(int column, Qt::Alignment alignment) {
  // The first column stays left-aligned, as a list view's first column always is.
  if (column <= 0 || column >= columnCount()) return;
  alignments_[column] = alignment | Qt::AlignVCenter;
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
  if (!rows_.empty()) Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

void MediaListModel::setHeaderTitle(int column, const QString& title) {
  if (column < 0 || column >= columnCount()) return;
  headerTitles_[column] = title;
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

// Either both columns are taken or neither. From then on the begin column displays a text made
// from both cells, while cellText still returns the raw values.
void MediaListModel::setRangeColumns(int beginColumn, int endColumn) {
  if (!IsColumn(beginColumn) || !IsColumn(endColumn)) return;
  rangeBeginColumn_ = beginColumn;
  rangeEndColumn_ = endColumn;
  if (!rows_.empty()) Q_EMIT dataChanged(index(0, beginColumn), index(rowCount() - 1, beginColumn), {Qt::DisplayRole});
}

void MediaListModel::setImages(QList<QIcon> images) {
  images_ = std::move(images);
  fileTypeIcons_.clear();  // their fallback may have changed
}

// Returns the position of the first new row, or the current row count if there is nothing to add.
// With 5 rows present and 3 added, rows 5 to 7 are announced and 5 is returned. Short rows are
// padded with empty cells because later access checks only the column count.
int MediaListModel::appendRows(std::vector<MediaListRow> rows) {
  const int first = rowCount();
  if (rows.empty()) return first;
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  for (MediaListRow& row : rows) {
    while (row.cells.size() < columnCount()) row.cells.append(QString());
    rows_.push_back(std::move(row));
  }
  endInsertRows();
  return first;
}

bool MediaListModel::setCellText(int row, int column, const QString& text) {
  if (!IsCell(row, column)) return false;
  rows_[row].cells[column] = text;
  const QModelIndex cell = index(row, column);
  Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole});
  // The end value is shown within the begin column, so that cell has to be redrawn as well or it
  // would keep the old range.
  if (column == rangeEndColumn_) {
    const QModelIndex shown = index(row, rangeBeginColumn_);
    Q_EMIT dataChanged(shown, shown, {Qt::DisplayRole});
  }
  return true;
}

void MediaListModel::setRowImage(int row, int image) {
  if (!IsCell(row, 0)) return;
  rows_[row].image = image;
  const QModelIndex cell = index(row, 0);
  Q_EMIT dataChanged(cell, cell, {Qt::DecorationRole});
}

void MediaListModel::clear() {
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  endResetModel();
}

// A position outside the table gives an empty text, so callers cannot tell it from an empty cell.
QString MediaListModel::cellText(int row, int column) const {
  return IsCell(row, column) ? rows_[row].cells[column] : QString();
}

bool MediaListModel::isChecked(int row) const { return IsCell(row, 0) && rows_[row].checked; }

std::shared_ptr<const SheetTrack> MediaListModel::trackOf(int row) const {
  return IsCell(row, 0) ? rows_[row].track : nullptr;
}

void MediaListModel::setChecked(int row, bool checked) {
  // A row with a refusal text cannot be checked but can still be unchecked. Setting the state a
  // row already has emits nothing, which keeps a listener that sets it again from looping.
  if (!IsCell(row, 0) || rows_[row].checked == checked || (checked && !rows_[row].refusal.isEmpty())) return;
  rows_[row].checked = checked;
  const QModelIndex cell = index(row, 0);
  Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
  Q_EMIT checkStateChanged(row);
}

int MediaListModel::checkedCount() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const MediaListRow& row) { return row.checked; }));
}

// Sorts row numbers first and moves the rows afterwards. For sizes 30, 10, 20 ascending, order
// becomes 1, 2, 0 (the old row for each new place) and newRowOf becomes 2, 0, 1 (the new place of
// each old row).
void MediaListModel::sortRows(int column, bool ascending) {
  if (column < 0 || column >= columnCount()) return;
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  auto byColumn = [&](auto before) {
    // Descending swaps the arguments instead of reversing the result, so rows that compare equal
    // keep their present order in both directions. Sorting by one column and then another
    // therefore leaves ties in the first order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ascending ? before(a, b) : before(b, a); });
  };
  if (columns_[column].sortType == SortType::Length) {
    // Compares the stored seconds, not the cell text. Unknown lengths are negative and so come
    // first when ascending.
    byColumn([&](int a, int b) { return rows_[a].lengthSeconds < rows_[b].lengthSeconds; });
  } else if (columns_[column].sortType == SortType::Size) {
    // The size texts are turned into numbers once per row, since the sort compares each row many
    // times.
    std::vector<std::int64_t> values(rows_.size());
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      values[row] = SizeSortValue(rows_[row].cells[column].toStdString());
    }
    byColumn([&](int a, int b) { return values[a] < values[b]; });
  } else {
    byColumn([&](int a, int b) { return QString::localeAwareCompare(rows_[a].cells[column], rows_[b].cells[column]) < 0; });
  }

  // Views save their selection and current cell as persistent indexes on this signal, so it has to
  // come before the rows move.
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> newRowOf(rows_.size());
  std::vector<MediaListRow> sorted;
  sorted.reserve(rows_.size());
  for (std::size_t position = 0; position < order.size(); ++position) {
    newRowOf[order[position]] = static_cast<int>(position);
    sorted.push_back(std::move(rows_[order[position]]));
  }
  rows_ = std::move(sorted);
  // Persistent indexes still name old rows and are redirected through newRowOf. Without this the
  // selection would stay at its old positions and cover different files.
  const QModelIndexList persistent = persistentIndexList();
  QModelIndexList moved;
  moved.reserve(persistent.size());
  for (const QModelIndex& old : persistent) moved.append(index(newRowOf[old.row()], old.column()));
  changePersistentIndexList(persistent, moved);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int MediaListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MediaListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant MediaListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !IsCell(index.row(), index.column())) return {};
  const MediaListRow& row = rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      // The range column is -1 until it is set, which no valid index matches, so cells show their
      // own text until then. The tooltip gives the same text as the cell, which helps where the
      // view shortens it.
      if (index.column() == rangeBeginColumn_) return RangeText(row);
      return DisplayText(row.cells[index.column()]);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(alignments_[index.column()]);
    case Qt::CheckStateRole:
      if (index.column() == 0) return row.checked ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::DecorationRole:
      if (index.column() != 0) return {};
      // A known file type goes before the row's image number, which then serves as the fallback.
      if (!row.fileType.isEmpty()) return FileTypeIcon(row.fileType, row.image);
      if (row.image >= 0 && row.image < images_.size()) return images_[row.image];
      return {};
    default:
      return {};
  }
}

QVariant MediaListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole)
    return headerTitles_[section].isEmpty() ? columns_[section].header : headerTitles_[section];
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignments_[section]);
  return {};
}

// The view calls this when a check box is clicked. Other edits are turned down; cell texts change
// through setCellText.
bool MediaListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
  setChecked(index.row(), static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
  return true;
}

Qt::ItemFlags MediaListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  // Leaving out the checkable flag stops clicks on the box of a refused row, in line with the same
  // rule in setChecked.
  if (index.column() == 0 && rows_[index.row()].refusal.isEmpty()) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QIcon MediaListModel::FileTypeIcon(const QString& fileType, int fallbackImage) const {
  // The fallback image is part of the key, as in "audio/mpeg|2", because two rows of one type may
  // fall back to different images.
  const QString key = QStringLiteral("%1|%2").arg(fileType).arg(fallbackImage);
  const auto cached = fileTypeIcons_.constFind(key);
  if (cached != fileTypeIcons_.constEnd()) return *cached;
  const QMimeType type = QMimeDatabase().mimeTypeForName(fileType);
  // The search goes from the theme's icon for the type to its generic icon, then the row's image
  // and last the first image of the list.
  const QIcon fallback = images_.value(fallbackImage, images_.value(0));
  const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback));
  fileTypeIcons_.insert(key, icon);
  return icon;
}

// A refusal text replaces the range altogether, and cells that are not whole numbers are shown as
// they stand. A negative value means an open side: begin -1 with end 5000 covers the first half,
// and two negative values mean the whole.
QString MediaListModel::RangeText(const MediaListRow& row) const {
  bool beginOk = false;
  bool endOk = false;
  const qint64 begin = row.cells[rangeBeginColumn_].toLongLong(&beginOk);
  const qint64 end = row.cells[rangeEndColumn_].toLongLong(&endOk);
  if (!row.refusal.isEmpty()) return row.refusal;
  if (!beginOk || !endOk) return DisplayText(row.cells[rangeBeginColumn_]);
  if (begin < 0 && end < 0) return row.track ? tr("whole track") : tr("whole file");
  const double from = begin < 0 ? 0.0 : static_cast<double>(begin) / kRangeScale;
  const double to = end < 0 ? 1.0 : static_cast<double>(end) / kRangeScale;
  // Without a known length the part is told as shares of the whole.
  if (row.lengthSeconds < 0) {
    // Begin 2500 and end 7500 show as 25.0% and 75.0% here.
    return QStringLiteral("%1% \u2013 %2%").arg(from * 100, 0, 'f', 1).arg(to * 100, 0, 'f', 1);
  }
  // With a length of 200 seconds, begin 2500 gives 0.25 * 200 * 1000 = 50000 milliseconds and end
  // 7500 gives 150000.
  const auto milliseconds = [&](double share) { return std::llround(share * row.lengthSeconds * 1000); };
  return QStringLiteral("%1 \u2013 %2").arg(TenthText(milliseconds(from)), TenthText(milliseconds(to)));
}

bool MediaListModel::IsColumn(int column) const { return column >= 0 && column < columnCount(); }

// Guards access to rows_ by row number; a row alone is tested with column 0, which also fails
// while there are no columns.
bool MediaListModel::IsCell(int row, int column) const {
  return row >= 0 && row < rowCount() && IsColumn(column);
}

}  // namespace quorvane
