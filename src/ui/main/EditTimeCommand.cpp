#include "ui/main/EditTimeCommand.h"

#include <QItemSelectionModel>
#include <algorithm>

#include "ui/dialogs/CTimeEditDlg.h"
#include "ui/main/MediaListCtrl.h"

namespace quorvane {
namespace {

int FirstSelectedRow(const MediaListCtrl& list) {
  const QModelIndexList selected = list.selectionModel()->selectedRows();
  if (selected.isEmpty()) return -1;
  return std::min_element(selected.begin(), selected.end(),
                          [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); })
      ->row();
}

}  // namespace

void OnEditTime(MediaListCtrl& list, EncoderSettings& settings, QWidget* parent) {
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  const QString path = list.CellText(row, MediaColumn::Path);
  CTimeEditDlg dialog(settings, parent);
  dialog.SetFilePath(path);
  dialog.SetTrimRange(-1, -1);
  if (dialog.exec() != QDialog::Accepted) return;
  // The range belongs to the previewed file, wherever its row is now: a search may have added
  // rows or the list may have been sorted while the dialog was open.
  const int target = list.FindRowByPath(path);
  if (target < 0) return;
  const TrimRange range = dialog.GetTrimRange();
  list.SetCellText(target, MediaColumn::BeginTime, QString::number(range.begin));
  list.SetCellText(target, MediaColumn::EndTime, QString::number(range.end));
  // A range shown as times is wider than "whole file".
  list.WidenColumnToContents(MediaColumn::BeginTime);
}

}  // namespace quorvane
