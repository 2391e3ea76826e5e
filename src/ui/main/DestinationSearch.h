#pragma once
#include <QString>
#include <QStringList>

namespace quorvane {

// The destination list's prefix search: starting at the second item and wrapping round to
// the first, the first item whose text begins with `text`, ignoring case; -1 when none does.
int FindDestinationPrefix(const QStringList& items, const QString& text);

}  // namespace quorvane
