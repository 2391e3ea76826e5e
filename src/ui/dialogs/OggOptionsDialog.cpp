#include "ui/dialogs/OggOptionsDialog.h"

#include "ui/dialogs/OptionLists.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui_OggOptionsDialog.h"

namespace quorvane {

OggOptionsDialog::OggOptionsDialog(const EncoderSettings::OggOptions& values, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::OggOptionsDialog>()) {
  ui_->setupUi(this);
  UseDialogFrame(*this);
  AddBitrateItems(*ui_->comboMinBitrate_1027);
  AddBitrateItems(*ui_->comboMaxBitrate_1026);
  SelectStoredIndex(*ui_->comboMinBitrate_1027, values.VBRMIN);
  SelectStoredIndex(*ui_->comboMaxBitrate_1026, values.VBRMAX);
  connect(ui_->buttonOk_1, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->buttonCancel_2, &QPushButton::clicked, this, &QDialog::reject);
}

OggOptionsDialog::~OggOptionsDialog() = default;

EncoderSettings::OggOptions OggOptionsDialog::values() const {
  EncoderSettings::OggOptions values;
  values.VBRMIN = static_cast<std::int8_t>(ui_->comboMinBitrate_1027->currentIndex());
  values.VBRMAX = static_cast<std::int8_t>(ui_->comboMaxBitrate_1026->currentIndex());
  return values;
}

}  // namespace quorvane
