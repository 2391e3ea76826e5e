/*
 * Shows the Ogg settings as two alternatives behind a pair of radio buttons and turns the controls
 * back into a settings value. The constructor fills the lists, selects the stored entries and then
 * enables the controls of the chosen mode; a later toggle repeats that last step. values() reads
 * the disabled controls too, so switching modes loses nothing entered for the other one.
 */
#include "ui/dialogs/OggOptionsDialog.h"

#include "ui/dialogs/OptionLists.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui_OggOptionsDialog.h"

namespace quorvane {
namespace {
constexpr std::int8_t kManagedMode = 0;
constexpr std::int8_t kQualityMode = 1;
}  // namespace

OggOptionsDialog::OggOptionsDialog(const EncoderSettings::OggOptions& values, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::OggOptionsDialog>()) {
  ui_->setupUi(this);
  UseDialogFrame(*this);
  AddBitrateItems(*ui_->comboMinBitrate_1027);
  AddBitrateItems(*ui_->comboMaxBitrate_1026);
  // Needs the items added above: on an empty list any stored index would count as out of range and
  // leave no selection.
  SelectStoredIndex(*ui_->comboMinBitrate_1027, values.VBRMIN);
  SelectStoredIndex(*ui_->comboMaxBitrate_1026, values.VBRMAX);
  ui_->spinQuality->setValue(values.QUALITY);
  // The radio button beside it says what the number is, but names no control for screen readers.
  ui_->spinQuality->setAccessibleName(tr("Quality"));
  (values.MODE == kQualityMode ? ui_->radioQuality : ui_->radioManaged)->setChecked(true);
  EnableModeControls();
  // toggled fires when the managed button is switched off as well as on, so one connection covers
  // both directions.
  connect(ui_->radioManaged, &QRadioButton::toggled, this, &OggOptionsDialog::EnableModeControls);
  connect(ui_->buttonOk_1, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->buttonCancel_2, &QPushButton::clicked, this, &QDialog::reject);
}

OggOptionsDialog::~OggOptionsDialog() = default;

EncoderSettings::OggOptions OggOptionsDialog::values() const {
  EncoderSettings::OggOptions values;
  values.VBRMIN = static_cast<std::int8_t>(ui_->comboMinBitrate_1027->currentIndex());
  values.VBRMAX = static_cast<std::int8_t>(ui_->comboMaxBitrate_1026->currentIndex());
  values.MODE = ui_->radioQuality->isChecked() ? kQualityMode : kManagedMode;
  values.QUALITY = static_cast<std::int8_t>(ui_->spinQuality->value());
  return values;
}

void OggOptionsDialog::EnableModeControls() {
  const bool managed = ui_->radioManaged->isChecked();
  ui_->comboMinBitrate_1027->setEnabled(managed);
  ui_->comboMaxBitrate_1026->setEnabled(managed);
  ui_->spinQuality->setEnabled(!managed);
}

}  // namespace quorvane
