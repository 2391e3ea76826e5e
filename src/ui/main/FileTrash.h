#pragma once
#include <QString>

namespace quorvane {

// Where deleted files go; tests put their own in its place.
class FileTrash {
 public:
  virtual ~FileTrash() = default;
  // False when the file stays where it is.
  virtual bool MoveToTrash(const QString& path) = 0;
};

// The desktop's Trash (freedesktop.org), from which the file manager can restore a file.
FileTrash& DesktopTrash();

}  // namespace quorvane
