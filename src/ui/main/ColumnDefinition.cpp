/*
 * Splits a column text into entries and fields and keeps the columns read before the first bad
 * entry.
 */
#include "ui/main/ColumnDefinition.h"

#include <QStringList>

namespace quorvane {

std::vector<ColumnDefinition> ParseColumnDefinitions(const QString& text) {
  std::vector<ColumnDefinition> columns;
  QStringList entries = text.split(QLatin1Char(';'));
  // A split yields at least one piece even for empty text, so there is one to remove;
  // "A,0,50;B,0,60" keeps only A.
  entries.removeLast();  // whatever follows the last ";" is no ended column
  for (const QString& entry : entries) {
    const QStringList fields = entry.split(QLatin1Char(','));
    if (fields.size() != 3 || fields[0].isEmpty()) break;
    bool sortOk = false;
    bool widthOk = false;
    ColumnDefinition column{fields[0], fields[1].toInt(&sortOk), fields[2].toInt(&widthOk)};
    if (!sortOk || !widthOk || column.width < 0) break;
    columns.push_back(column);
  }
  return columns;
}

}  // namespace quorvane
