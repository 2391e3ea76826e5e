#pragma once
#include "ui/main/FileCommandPrompts.h"

class QWidget;

namespace quorvane {

// The file commands' questions as message boxes over the main window, with the program's
// name as caption.
class MessageBoxPrompts final : public FileCommandPrompts {
 public:
  explicit MessageBoxPrompts(QWidget* owner) : owner_(owner) {}

  bool ConfirmDelete(const QStringList& paths) override;
  OverwriteAnswer AskOverwrite(const QString& existingPath) override;
  void ReportFailure(const QString& message) override;

 private:
  QWidget* owner_;
};

}  // namespace quorvane
