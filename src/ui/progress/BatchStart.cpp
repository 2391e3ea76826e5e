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
    WriteProfileString(QStringLiteral("%1%2").arg(SettingsKey::OutputDirPrefix).arg(item + 1), items[item]);
  }
}

void BatchStart::StartBatch() {
  BatchRequest request;
  request.mediaList = &window_.mediaList();
  request.writeBesideSource = window_.destinationText() == SettingsKey::OriginalDirectory;
  request.sourcePaths = window_.mediaList().CheckedPaths();
  if (request.sourcePaths.isEmpty()) {
    QMessageBox::information(&window_, kProductName, QCoreApplication::translate("quorvane", "Please select file(s) before start!"));
    return;
  }
  request.formatName = QString::fromStdString(FormatName(window_.encoderSettings().General.OutputFormat));
  request.destinationChoice = window_.destinationText();
  request.encoderSettings = window_.encoderSettings();
  ProgressDialog dialog(std::move(request), services_, &window_);
  dialog.exec();
}

}  // namespace quorvane
