/*
 * Carries one press of Start from the main window's controls to a running batch. OnStart stores
 * the chosen format in the window's encoder settings and saves the destination texts, then
 * StartBatch gathers the checked rows into a request and runs the progress dialog on it.
 * StartBatch reads the format back from those settings, so it has to come after they are set.
 */
#include "ui/progress/BatchStart.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "ui/common/ProductInfo.h"
#include "ui/common/SettingsKeys.h"
#include "ui/common/SettingsStore.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/progress/ProgressDialog.h"
#include "media/FormatLookup.h"

namespace quorvane {

BatchStart::BatchStart(MainDialog& window, const BatchServices& services) : window_(window), services_(services) {}

void BatchStart::OnStart() {
  // -1 when the format box has no selection; no task converts to it.
  window_.encoderSettings().General.OutputFormat = window_.formatIndex();
  WriteProfileString(SettingsKey::CurrentDirectory, window_.currentFolder());
  WriteProfileString(SettingsKey::OutDir, window_.destinationText());
  SaveRecentDestinations();
  StartBatch();
}

void BatchStart::SaveRecentDestinations() {
  const QStringList items = window_.destinationItems();
  for (int item = 0; item < items.size() && item < SettingsKey::RecentDestinationCount; ++item) {
    // Keys are numbered from 1: item 0 is saved under the prefix followed by 1.
    WriteProfileString(QStringLiteral("%1%2").arg(SettingsKey::OutputDirPrefix).arg(item + 1), items[item]);
  }
}

void BatchStart::StartBatch() {
  BatchRequest request;
  request.mediaList = &window_.mediaList();
  request.writeBesideSource = window_.destinationText() == SettingsKey::OriginalDirectory;
  const MediaListCtrl& list = window_.mediaList();
  for (int row = 0; row < list.RowCount(); ++row) {
    if (!list.IsRowChecked(row)) continue;
    RequestedSource source;
    source.path = list.CellText(row, MediaColumn::Path);
    source.track = list.RowTrack(row);
    // Tracks of one sheet share its path, so a lookup by path couldn't tell their ranges apart and
    // each carries its own. A whole file keeps the open defaults.
    if (source.track) {
      source.rangeBegin = list.CellText(row, MediaColumn::BeginTime).toStdString();
      source.rangeEnd = list.CellText(row, MediaColumn::EndTime).toStdString();
    }
    request.sources.push_back(std::move(source));
  }
  // The format and destinations are already stored by now, even though no batch starts.
  if (request.sources.empty()) {
    QMessageBox::information(&window_, kProductName, QCoreApplication::translate("quorvane", "Please select file(s) before start!"));
    return;
  }
  request.formatName = QString::fromStdString(FormatName(window_.encoderSettings().General.OutputFormat));
  request.destinationChoice = window_.destinationText();
  request.encoderSettings = window_.encoderSettings();
  ProgressDialog dialog(std::move(request), services_, &window_);
  // Blocks until the dialog closes; the dialog is a local and is destroyed on return.
  dialog.exec();
}

}  // namespace quorvane
