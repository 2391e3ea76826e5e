#include "ui/main/FileTrash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace quorvane {
namespace {

class FreedesktopTrash final : public FileTrash {
 public:
  bool MoveToTrash(const QString& path) override {
    // Without the data folder QFile::moveToTrash (Qt 6.4) moves the file into "files" below
    // the working folder and reports success; the folder is made first, as a desktop would.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome)) return false;
    return QFile::moveToTrash(path);
  }
};

}  // namespace

FileTrash& DesktopTrash() {
  static FreedesktopTrash trash;
  return trash;
}

}  // namespace quorvane
