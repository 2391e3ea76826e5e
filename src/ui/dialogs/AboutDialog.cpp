/*
 * Fills in a small fixed-size box with the product's name, version, icon and home page link.
 */
#include "ui/dialogs/AboutDialog.h"

#include <QIcon>

#include "ui/common/ProductInfo.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui/dialogs/HyperlinkStatic.h"
#include "ui_AboutDialog.h"

namespace quorvane {

AboutDialog::AboutDialog(UrlOpener& opener, QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::AboutDialog>()) {
  ui_->setupUi(this);
  UseDialogFrame(*this);
  ui_->labelVersion->setText(tr("%1 Version %2").arg(kProductName, kProductVersion));
  ui_->labelIcon->setPixmap(QIcon(kAppIconResource).pixmap(48, 48));
  ui_->linkHomePage_1042->setOpener(opener);
  ui_->linkHomePage_1042->setUrl(kHomePageUrl);
  // Comes last, because the size hint depends on the texts set above.
  setFixedSize(sizeHint());
}

// Defined here, where Ui::AboutDialog is a complete type that unique_ptr can delete.
AboutDialog::~AboutDialog() = default;

}  // namespace quorvane
