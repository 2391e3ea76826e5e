#include "ui/dialogs/DialogFrame.h"

#include <QDialog>
#include <QFontMetrics>
#include <algorithm>

namespace quorvane {
namespace {

constexpr int kTitleBarButtonsWidth = 120;

}  // namespace

void UseDialogFrame(QDialog& dialog) {
  // Without CustomizeWindowHint window managers add their default buttons.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
  // The title bar takes the dialog's width: a narrow dialog would cut its title. Title fonts
  // are often bold and larger, and the bar holds the menu and close buttons too.
  QFont titleFont = dialog.font();
  titleFont.setBold(true);
  const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) * 6 / 5;
  dialog.setMinimumWidth(std::max(dialog.minimumWidth(), titleWidth + kTitleBarButtonsWidth));
}

}  // namespace quorvane
