#pragma once
#include <QString>
#include <vector>

namespace quorvane {

namespace SortType {
inline constexpr int Text = 0;
inline constexpr int Size = 3;
// By the row's playing time, whatever its text.
inline constexpr int Length = 4;
}  // namespace SortType

struct ColumnDefinition {
  QString header;
  int sortType = SortType::Text;
  int width = 0;
};

// Reads a column definition text: per column "header,sortType,width" ended by ";", as in
// "FileName,0,160;Type,0,50;". Reading stops at the first malformed entry.
std::vector<ColumnDefinition> ParseColumnDefinitions(const QString& text);

}  // namespace quorvane
