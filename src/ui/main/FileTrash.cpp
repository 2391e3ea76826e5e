#include "ui/main/FileTrash.h"

#include <QFile>

namespace quorvane {
namespace {

class FreedesktopTrash final : public FileTrash {
 public:
  bool MoveToTrash(const QString& path) override { return QFile::moveToTrash(path); }
};

}  // namespace

FileTrash& DesktopTrash() {
  static FreedesktopTrash trash;
  return trash;
}

}  // namespace quorvane
