#include "ui/main/EditTimeCommand.h"

#include <QItemSelectionModel>
#include <algorithm>
#include <cmath>

#include "batch/SheetTracks.h"
#include "ui/common/PathText.h"
#include "ui/dialogs/CTimeEditDlg.h"
#include "ui/main/MediaLength.h"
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

constexpr double kRangeScale = 10000;  // a range's values are ten-thousandths of the length
constexpr double kUnitsPerSecond = 1e7;

// Where a track lies in its image, in seconds.
struct TrackSpan {
  double begin = 0;
  double end = 0;
};

TrackSpan SpanOf(const SheetTrack& track) {
  const double begin = static_cast<double>(track.startTime) / kUnitsPerSecond;
  return {begin, begin + track.seconds};
}

// A track is trimmed on its image, the track's own part chosen to begin with; what is chosen
// is kept within the track, as a part of it.
void EditTrackTime(MediaListCtrl& list, int row, const SheetTrack& track, EncoderSettings& settings, QWidget* parent) {
  const double imageSeconds = MediaLengthSeconds(track.imagePath);
  if (imageSeconds <= 0 || track.seconds <= 0) return;
  const TrackSpan span = SpanOf(track);
  const auto inTrack = [&](const QString& cell, double fallback) {
    const qint64 share = cell.toLongLong();
    return share < 0 ? fallback : span.begin + track.seconds * static_cast<double>(share) / kRangeScale;
  };
  const auto onImage = [&](double seconds) { return static_cast<std::int64_t>(std::llround(seconds / imageSeconds * kRangeScale)); };
  CTimeEditDlg dialog(settings, parent);
  dialog.SetFilePath(PathText(track.imagePath));
  dialog.SetTrimRange(onImage(inTrack(list.CellText(row, MediaColumn::BeginTime), span.begin)),
                      onImage(inTrack(list.CellText(row, MediaColumn::EndTime), span.end)));
  if (dialog.exec() != QDialog::Accepted) return;
  const int target = list.FindRowOfTrack(track);
  if (target < 0) return;
  const TrimRange range = dialog.GetTrimRange();
  const auto seconds = [&](std::int64_t share, double open) {
    return std::clamp(share < 0 ? open : static_cast<double>(share) / kRangeScale * imageSeconds, span.begin, span.end);
  };
  const double begin = seconds(range.begin, 0);
  const double end = seconds(range.end, imageSeconds);
  const auto share = [&](double at, double edge) {
    return std::abs(at - edge) < 1e-3 ? -1 : std::llround((at - span.begin) / track.seconds * kRangeScale);
  };
  list.SetCellText(target, MediaColumn::BeginTime, QString::number(end > begin ? share(begin, span.begin) : -1));
  list.SetCellText(target, MediaColumn::EndTime, QString::number(end > begin ? share(end, span.end) : -1));
  list.WidenColumnToContents(MediaColumn::BeginTime);
}

}  // namespace

void OnEditTime(MediaListCtrl& list, EncoderSettings& settings, QWidget* parent) {
  const int row = FirstSelectedRow(list);
  if (row < 0) return;
  if (const auto track = list.RowTrack(row)) {
    EditTrackTime(list, row, *track, settings, parent);
    return;
  }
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
