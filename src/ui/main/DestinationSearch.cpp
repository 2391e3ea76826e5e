/*
 * Finds an entry by its opening letters, looking at the first entry last.
 */
#include "ui/main/DestinationSearch.h"

namespace quorvane {

int FindDestinationPrefix(const QStringList& items, const QString& text) {
  const int count = static_cast<int>(items.size());
  for (int step = 1; step <= count; ++step) {
    // Three items are tried as 1, 2, 0; an empty list skips the loop, so count is never 0 here.
    const int item = step % count;
    if (items[item].startsWith(text, Qt::CaseInsensitive)) return item;
  }
  return -1;
}

}  // namespace quorvane
