/*
 * Runs a modal folder chooser and keeps the chosen path for the caller to fetch after DoModal
 * returns Chosen.
 */
#include "ui/dialogs/CFolderDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace quorvane {

CFolderDialog::CFolderDialog(QString title, QString initialFolder, QWidget* owner)
    : title_(std::move(title)), initialFolder_(std::move(initialFolder)), owner_(owner) {}

int CFolderDialog::DoModal() {
  QFileDialog dialog(owner_, title_);
  dialog.setObjectName(QStringLiteral("folderDialog"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!initialFolder_.isEmpty() && QFileInfo(initialFolder_).isDir()) dialog.setDirectory(initialFolder_);
  if (dialog.exec() != QDialog::Accepted) return Cancelled;
  const QStringList chosen = dialog.selectedFiles();
  // Accepted without a usable path is reported apart from Cancelled; in both cases selectedFolder_
  // keeps its earlier value.
  if (chosen.isEmpty() || chosen.front().isEmpty()) return NoPath;
  selectedFolder_ = chosen.front();
  return Chosen;
}

}  // namespace quorvane
