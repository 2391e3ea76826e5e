/*
 * Reads the list's selection model and turns it into row numbers, then into the texts of those
 * rows' Path cells.
 */
#include "ui/main/MediaListSelection.h"

#include <QItemSelectionModel>
#include <algorithm>

#include "ui/main/MediaListCtrl.h"

namespace quorvane {

QList<int> SelectedRows(const MediaListCtrl& list) {
  QList<int> rows;
  for (const QModelIndex& index : list.selectionModel()->selectedRows()) rows.append(index.row());
  // The selection model's order need not follow the list's.
  std::sort(rows.begin(), rows.end());
  return rows;
}

QStringList SelectedPaths(const MediaListCtrl& list) {
  QStringList paths;
  for (int row : SelectedRows(list)) paths.append(list.CellText(row, MediaColumn::Path));
  return paths;
}

}  // namespace quorvane
