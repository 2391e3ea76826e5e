#pragma once
#include <QMenu>
#include <optional>

#include "ui/main/MediaListCtrl.h"

namespace quorvane {

// The ids of menu 140, the media list's context menu; each item's objectName ends with "_"
// and its id.
namespace MenuId {
inline constexpr int MediaListMenu = 140;
inline constexpr int CheckAll = 1002;
inline constexpr int UncheckAll = 1003;
inline constexpr int Play = 1004;
inline constexpr int Copy = 32788;
inline constexpr int Cut = 32789;
inline constexpr int Paste = 32790;
inline constexpr int Delete = 32791;
inline constexpr int Refresh = 32792;
inline constexpr int BrowseByExplorer = 32800;
inline constexpr int EditTime = 32801;
}  // namespace MenuId

// Menu 140's popup "DIR". Every item is always enabled; the texts after the tab show the keys.
class MediaListMenu : public QMenu {
  Q_OBJECT

 public:
  explicit MediaListMenu(QWidget* parent = nullptr);

  // Shows the menu at a screen position and returns the id of the chosen item, or 0.
  int Choose(const QPoint& globalPosition);

 private:
  void AddItem(int id, const QString& name, const QString& text);
};

// The list command of a menu item; none for Edit Time, which works on a row, and for 0.
std::optional<MediaListCommand> ListCommandOfMenuItem(int id);

}  // namespace quorvane
