#pragma once
#include <QString>

class QWidget;

namespace quorvane {

// Asks for a folder: file-system folders only, opening at the given folder when it exists.
class CFolderDialog {
 public:
  static constexpr int Chosen = 1;
  static constexpr int NoPath = 2;
  static constexpr int Cancelled = -1;

  CFolderDialog(QString title, QString initialFolder, QWidget* owner);

  // Chosen with selectedFolder() set, or Cancelled.
  int DoModal();
  const QString& selectedFolder() const { return selectedFolder_; }

 private:
  QString title_;
  QString initialFolder_;
  QWidget* owner_;
  QString selectedFolder_;
};

}  // namespace quorvane
