/*
 * Lets the user pick a Windows Media profile by its position in a list filled by enumerating the
 * system's profiles. The constructor fills the list before it selects the stored index, since an
 * index without an item selects nothing. Nothing is saved here: the caller reads systemProfile()
 * after the dialog was accepted.
 */
#include "ui/dialogs/WmaOptionsDialog.h"

#include <QGuiApplication>

#include "engine/converters/WmConstants.h"
#include "ui/dialogs/OptionLists.h"
#include "ui/dialogs/ProfileListFiller.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui_WmaOptionsDialog.h"

namespace quorvane {

WmaOptionsDialog::WmaOptionsDialog(std::int32_t systemProfile, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::WmaOptionsDialog>()) {
  ui_->setupUi(this);
  UseDialogFrame(*this);
  FillProfileList();
  SelectStoredIndex(*ui_->comboSystemProfile_1097, systemProfile);
  connect(ui_->buttonOk_1, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->buttonCancel_2, &QPushButton::clicked, this, &QDialog::reject);
}

WmaOptionsDialog::~WmaOptionsDialog() = default;

std::int32_t WmaOptionsDialog::systemProfile() const { return ui_->comboSystemProfile_1097->currentIndex(); }

void WmaOptionsDialog::FillProfileList() {
  // Override cursors stack, so this needs exactly one restore; an early return in between would
  // leave the wait cursor on.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  ProfileListFiller filler(*ui_->comboSystemProfile_1097);
  // An enumeration that fails half way keeps the names it found; the result says no more.
  filler.EnumerateSystemProfiles(WMT_VER_8_0);
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace quorvane
