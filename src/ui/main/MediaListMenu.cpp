#include "ui/main/MediaListMenu.h"

namespace quorvane {

MediaListMenu::MediaListMenu(QWidget* parent) : QMenu(QStringLiteral("DIR"), parent) {
  setObjectName(QStringLiteral("menuMediaList_%1").arg(MenuId::MediaListMenu));
  AddItem(MenuId::CheckAll, QStringLiteral("CheckAll"), QStringLiteral("Check All"));
  AddItem(MenuId::UncheckAll, QStringLiteral("UncheckAll"), QStringLiteral("Uncheck All"));
  addSeparator();
  AddItem(MenuId::EditTime, QStringLiteral("EditTime"), QStringLiteral("&Edit Time..."));
  addSeparator();
  AddItem(MenuId::Play, QStringLiteral("Play"), QStringLiteral("&Play\t         F3"));
  addSeparator();
  AddItem(MenuId::Cut, QStringLiteral("Cut"), QStringLiteral("C&ut\tControl + X"));
  AddItem(MenuId::Copy, QStringLiteral("Copy"), QStringLiteral("&Copy\tControl + C"));
  AddItem(MenuId::Delete, QStringLiteral("Delete"), QStringLiteral("&Del\t        Del"));
  AddItem(MenuId::Paste, QStringLiteral("Paste"), QStringLiteral("&Paste\tControl + V"));
  addSeparator();
  AddItem(MenuId::Refresh, QStringLiteral("Refresh"), QStringLiteral("&Refresh\t         F5"));
  addSeparator();
  AddItem(MenuId::BrowseByExplorer, QStringLiteral("BrowseByExplorer"), QStringLiteral("Browse By Explorer"));
}

int MediaListMenu::Choose(const QPoint& globalPosition) {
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
    default:
      return std::nullopt;
  }
}

void MediaListMenu::AddItem(int id, const QString& name, const QString& text) {
  QAction* item = addAction(text);
  item->setObjectName(QStringLiteral("action%1_%2").arg(name).arg(id));
  item->setData(id);
}

}  // namespace quorvane
