#pragma once
#include <QString>
#include <QStringList>

namespace quorvane {

enum class OverwriteAnswer { Replace, ReplaceAll, Skip, Cancel };

// The questions and reports of the file commands.
class FileCommandPrompts {
 public:
  virtual ~FileCommandPrompts() = default;
  // True when the user agrees to move these files to the Trash.
  virtual bool ConfirmDelete(const QStringList& paths) = 0;
  virtual OverwriteAnswer AskOverwrite(const QString& existingPath) = 0;
  virtual void ReportFailure(const QString& message) = 0;
};

}  // namespace quorvane
