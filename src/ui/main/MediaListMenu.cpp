/*
 * Builds the list's context menu and translates its numeric item ids into list commands. Each item
 * carries its id as action data, Choose returns the id of the picked one, and
 * ListCommandOfMenuItem maps it for the caller to emit. The menu itself carries out nothing.
 */
#include "ui/main/MediaListMenu.h"

namespace quorvane {

MediaListMenu::MediaListMenu(QWidget* parent) : QMenu(QStringLiteral("DIR"), parent) {
  setObjectName(QStringLiteral("menuMediaList_%1").arg(MenuId::MediaListMenu));
  AddItem(MenuId::CheckAll, QStringLiteral("CheckAll"), tr("Check All"));
  AddItem(MenuId::UncheckAll, QStringLiteral("UncheckAll"), tr("Uncheck All"));
  // The key names after the tabs below are only text; no shortcuts are registered here, and the
  // list's key handler answers the keys.
  addSeparator();
  AddItem(MenuId::EditTime, QStringLiteral("EditTime"), tr("&Edit Time..."));
  addSeparator();
  AddItem(MenuId::Play, QStringLiteral("Play"), tr("&Play\t         F3"));
  addSeparator();
  AddItem(MenuId::Cut, QStringLiteral("Cut"), tr("C&ut\tControl + X"));
  AddItem(MenuId::Copy, QStringLiteral("Copy"), tr("&Copy\tControl + C"));
  AddItem(MenuId::Delete, QStringLiteral("Delete"), tr("&Del\t        Del"));
  AddItem(MenuId::Paste, QStringLiteral("Paste"), tr("&Paste\tControl + V"));
  addSeparator();
  AddItem(MenuId::Refresh, QStringLiteral("Refresh"), tr("&Refresh\t         F5"));
  addSeparator();
  AddItem(MenuId::BrowseByExplorer, QStringLiteral("BrowseByExplorer"), tr("Browse By Explorer"));
}

int MediaListMenu::Choose(const QPoint& globalPosition) {
  // exec blocks until the menu closes and returns null when it is dismissed, which becomes 0, an
  // id no item uses.
  const QAction* chosen = exec(globalPosition);
  return chosen != nullptr ? chosen->data().toInt() : 0;
}

std::optional<MediaListCommand> ListCommandOfMenuItem(int id) {
  switch (id) {
    case MenuId::CheckAll:
      return MediaListCommand::CheckAll;
    case MenuId::UncheckAll:
      return MediaListCommand::UncheckAll;
    case MenuId::Play:
      return MediaListCommand::Play;
    case MenuId::Cut:
      return MediaListCommand::Cut;
    case MenuId::Copy:
      return MediaListCommand::Copy;
    case MenuId::Delete:
      return MediaListCommand::Delete;
    case MenuId::Paste:
      return MediaListCommand::Paste;
    case MenuId::Refresh:
      return MediaListCommand::Refresh;
    case MenuId::BrowseByExplorer:
      return MediaListCommand::BrowseByExplorer;
    // Edit Time lands here too, so a caller has to test for it separately.
    default:
      return std::nullopt;
  }
}

void MediaListMenu::AddItem(int id, const QString& name, const QString& text) {
  QAction* item = addAction(text);
  // The id is part of the object name, as in "actionPlay_1004", so an item can be found without
  // its translated text.
  item->setObjectName(QStringLiteral("action%1_%2").arg(name).arg(id));
  item->setData(id);
}

}  // namespace quorvane
