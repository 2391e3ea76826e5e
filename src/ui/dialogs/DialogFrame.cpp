#include "ui/dialogs/DialogFrame.h"

#include <QDialog>

namespace quorvane {

void UseDialogFrame(QDialog& dialog) {
  // Without CustomizeWindowHint window managers add their default buttons.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
}

}  // namespace quorvane
