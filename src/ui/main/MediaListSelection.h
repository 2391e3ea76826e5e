#pragma once
#include <QList>
#include <QStringList>

namespace quorvane {

class MediaListCtrl;

// The selected rows in list order, top to bottom.
QList<int> SelectedRows(const MediaListCtrl& list);
// The Path cells of the selected rows, top to bottom.
QStringList SelectedPaths(const MediaListCtrl& list);

}  // namespace quorvane
