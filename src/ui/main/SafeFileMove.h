#pragma once
#include <QString>

namespace quorvane {

// Copies a regular file to `destination`, replacing a file there. The copy is written beside
// the destination under a temporary name, synced and checked against the source's size, and
// only then takes the destination's name: a failure at any point leaves the destination as
// it was. The copy keeps the source's permissions and modification time. On failure returns
// false with a reason in `error`.
bool CopyFileReplacing(const QString& source, const QString& destination, QString* error);

// Moves a regular file, replacing a file at `destination`. Within one file system this is a
// rename; across file systems the file is copied as above and the source removed only after
// the copy is complete, so a move that fails half way leaves the source in place.
bool MoveFileReplacing(const QString& source, const QString& destination, QString* error);

}  // namespace quorvane
