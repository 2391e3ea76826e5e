/*
 * Puts each question of the file commands into a modal message box and turns the button pressed
 * into the command's answer. The call blocks until the user answers. File names in the questions
 * pass through DisplayText first.
 */
#include "ui/main/MessageBoxPrompts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "ui/common/PathText.h"
#include "ui/common/ProductInfo.h"

namespace quorvane {

bool MessageBoxPrompts::ConfirmDelete(const QStringList& paths) {
  const QString question =
      paths.size() == 1
          ? QCoreApplication::translate("quorvane", "Do you want to move \"%1\" to the Trash?").arg(DisplayText(QFileInfo(paths.front()).fileName()))
          : QCoreApplication::translate("quorvane", "Do you want to move these %1 files to the Trash?").arg(paths.size());
  QMessageBox box(QMessageBox::Question, kProductName, question, QMessageBox::Yes | QMessageBox::No, owner_);
  box.setDefaultButton(QMessageBox::Yes);
  // The question gives just the number of files, so their full paths go, one per line, into the
  // box's details.
  if (paths.size() > 1) box.setDetailedText(DisplayText(paths.join(QLatin1Char('\n'))));
  // Escape or closing the box counts as No, which Qt takes as the escape button here.
  return box.exec() == QMessageBox::Yes;
}

OverwriteAnswer MessageBoxPrompts::AskOverwrite(const QString& existingPath) {
  const QFileInfo existing(existingPath);
  const QString question = QCoreApplication::translate("quorvane", "The folder \"%1\" already contains a file named \"%2\".\n\nReplace it?")
                               .arg(DisplayText(existing.absolutePath()), DisplayText(existing.fileName()));
  QMessageBox box(QMessageBox::Warning, kProductName, question,
                  QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel, owner_);
  // Pressing Enter at once skips the file and leaves the existing one alone.
  box.setDefaultButton(QMessageBox::No);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return OverwriteAnswer::Replace;
    case QMessageBox::YesToAll:
      return OverwriteAnswer::ReplaceAll;
    case QMessageBox::No:
      return OverwriteAnswer::Skip;
    // Cancel, which is also what Escape or closing the box gives.
    default:
      return OverwriteAnswer::Cancel;
  }
}

void MessageBoxPrompts::ReportFailure(const QString& message) {
  QMessageBox::warning(owner_, kProductName, message);
}

}  // namespace quorvane
